#include "AggregationDataTextBox.h"
#include "ControlTestSupport.h"
#include "IListenerControlPositioning.h"
#include "RegionalSettings.h"
#include "clsArrayDouble.h"
#include "clsArrayInteger.h"
#include "clsDataTextBoxControl.h"
#include "clsEventControlPositioning.h"
#include "clsEventProperty.h"
#include "clsLabelControl.h"
#include "clsPictureControl.h"

#include <functional>
#include <optional>

namespace {

using LeafMaker = std::function<std::shared_ptr<LeafControl>()>;

template <class T>
LeafMaker leaf()
{
    return [] { return std::make_shared<T>(); };
}

struct LeafKind {
    const char* name;
    LeafMaker make;
    qint32 type;
    const char* typeText;
    qint32 valueType;
    bool editLockAtCreation;
    const char* ownOrder; // the class's own properties in list order
    const char* openToValue; // edit lock false after a list request
    const char* openToExpression; // expression lock false after a list request
};

const LeafKind leafKinds[] = {
    {"label", leaf<clsLabelControl>(), 1, "Label", 8, false,
     "textJustification value lineBreak fontColor fontName fontSize height mayGrowHorizontally mayGrowVertically "
     "name posLeft posTop visible width",
     "textJustification value lineBreak fontColor fontName fontSize name posLeft posTop width runtimeLock runtimeUse",
     "fontColor visible"},
    {"data text box", leaf<clsDataTextBoxControl>(), 0, "Data Textbox", 12, false,
     "lineBreak textJustification value fontColor fontName fontSize height mayGrowHorizontally mayGrowVertically "
     "name posLeft posTop visible width",
     "textJustification lineBreak fontColor fontName fontSize name posLeft posTop width runtimeLock runtimeUse",
     "fontColor value visible"},
    {"aggregation box", leaf<AggregationDataTextBox>(), 2, "Data Textbox", 12, false,
     "fontColor fontName fontSize textJustification height lineBreak mayGrowHorizontally mayGrowVertically name "
     "posLeft posTop value visible width",
     "textJustification lineBreak fontColor fontName fontSize name posLeft posTop width runtimeLock runtimeUse",
     "fontColor value visible"},
    {"picture", leaf<clsPictureControl>(), 4, "Picture", 8, true,
     "textJustification value lineBreak fontColor fontName fontSize height mayGrowHorizontally mayGrowVertically "
     "name posLeft posTop visible width",
     "value height width posLeft posTop name", "value visible"},
};

const QStringList allLeafIds = split("fontColor fontName fontSize height name mayGrowHorizontally mayGrowVertically "
                                     "posLeft posTop runtimeLock runtimeUse visible width textJustification value "
                                     "lineBreak");

class LeafKinds : public ControlTest, public ::testing::WithParamInterface<LeafKind> {};

TEST_P(LeafKinds, AnswersItsConstantsAndStartsWithItsTable)
{
    const LeafKind& kind = GetParam();
    auto control = kind.make();
    EXPECT_EQ(control->getControlFamilyType(), 1);
    EXPECT_EQ(control->getType(), kind.type);
    EXPECT_EQ(control->getControlFullTypeAsString(), QString::fromLatin1(kind.typeText));
    EXPECT_EQ(control->getClassIdAsString(), QString());
    EXPECT_EQ(control->getContainerId(), QString());
    EXPECT_EQ(control->getId(), QString());
    EXPECT_EQ(control->getValue()->getPropertyValueType(), kind.valueType);

    struct Default {
        const char* id;
        qint16 caption; // -1: none
        qint32 editor;
        Variant value; // Empty: no value
    };
    const Default defaults[] = {
        {"fontColor", 7, 2, Variant(qint32(0))},     {"fontName", 8, 3, Variant(qint32(1))},
        {"fontSize", 9, 4, Variant(qint32(0))},      {"height", 11, 1, {}},
        {"name", 18, 1, {}},                         {"mayGrowHorizontally", 15, 5, {}},
        {"mayGrowVertically", 16, 5, {}},            {"posLeft", 13, 1, {}},
        {"posTop", 22, 1, {}},                       {"runtimeLock", -1, 5, Variant(false)},
        {"runtimeUse", -1, 5, Variant(true)},        {"visible", 24, 5, {}},
        {"width", 25, 1, {}},                        {"textJustification", 10, 6, Variant(qint32(0))},
        {"value", 23, 1, {}},                        {"lineBreak", 14, 5, Variant(false)},
    };
    auto all = control->getProperties(0);
    for (const Default& d : defaults) {
        SCOPED_TRACE(d.id);
        const qsizetype at = idsOf(all).indexOf(QString::fromLatin1(d.id));
        ASSERT_GE(at, 0);
        auto p = entryAt(all, static_cast<qint32>(at));
        EXPECT_EQ(p->getIdToDisplay(), d.caption < 0 ? QString() : QStringLiteral("t%1").arg(d.caption));
        EXPECT_EQ(p->getPropertyEditorType(), d.editor);
        if (d.value.isEmpty()) {
            EXPECT_EQ(p->getValueState(), 2);
        } else {
            EXPECT_EQ(p->getValueState(), 0);
            EXPECT_TRUE(p->getValue().identical(d.value)) << p->getValue().debugText().toStdString();
        }
    }
}

TEST_P(LeafKinds, LocksAtCreationCoverEveryProperty)
{
    const LeafKind& kind = GetParam();
    auto control = kind.make();
    for (const QString& id : allLeafIds) {
        auto p = id == QLatin1String("runtimeLock") ? control->getRuntimeLock() : control->getProperty(id);
        ASSERT_TRUE(p) << id.toStdString();
        EXPECT_EQ(p->getIsLockedEdit(), kind.editLockAtCreation) << id.toStdString();
        EXPECT_TRUE(p->getIsLockedExpression()) << id.toStdString();
    }
}

TEST_P(LeafKinds, ListsHoldTheirEntriesInOrderForEveryListType)
{
    const LeafKind& kind = GetParam();
    auto control = kind.make();
    control->setContainerId(QStringLiteral("D1"));
    control->setId(QStringLiteral("D7"));
    const QStringList own = split(kind.ownOrder);
    const QStringList runtime = split("runtimeLock runtimeUse");
    const QStringList synthesized = split("containerId Id type");

    EXPECT_EQ(idsOf(control->getProperties()), synthesized + own);
    EXPECT_EQ(idsOf(control->getProperties(3)), synthesized + own);
    EXPECT_EQ(idsOf(control->getProperties(4)), QStringList{QStringLiteral("containerId")} + own);
    EXPECT_EQ(idsOf(control->getProperties(2)), own + runtime);
    EXPECT_EQ(idsOf(control->getProperties(0)), synthesized + own + runtime);
    EXPECT_EQ(idsOf(control->getProperties(7)), synthesized + own + runtime);

    auto grid = control->getProperties(3);
    const QString values[] = {QStringLiteral("D1"), QStringLiteral("D7"), QString::fromLatin1(kind.typeText)};
    const qint16 captions[] = {19, 12, 5};
    for (int i = 0; i < 3; ++i) {
        auto entry = entryAt(grid, i);
        EXPECT_EQ(entry->getValue().toString(), values[i]);
        EXPECT_EQ(entry->getIdToDisplay(), QStringLiteral("t%1").arg(captions[i]));
        EXPECT_TRUE(entry->getIsLocked());
    }
}

TEST_P(LeafKinds, ListRequestsLeaveTheLocksOfTheGrid)
{
    const LeafKind& kind = GetParam();
    const QStringList openToValue = split(kind.openToValue);
    const QStringList openToExpression = split(kind.openToExpression);
    for (qint32 listType : {3, 4, 2, 0}) {
        SCOPED_TRACE(listType);
        auto control = kind.make();
        control->getProperties(listType);
        for (const QString& id : allLeafIds) {
            auto p = id == QLatin1String("runtimeLock") ? control->getRuntimeLock() : control->getProperty(id);
            EXPECT_EQ(p->getIsLockedEdit(), !openToValue.contains(id)) << id.toStdString();
            EXPECT_EQ(p->getIsLockedExpression(), !openToExpression.contains(id)) << id.toStdString();
        }
    }
}

TEST_P(LeafKinds, ListsShareTheControlsPropertiesButNotTheirSynthesizedEntries)
{
    auto control = GetParam().make();
    auto first = control->getProperties(3);
    auto second = control->getProperties(3);
    EXPECT_NE(first, second);
    EXPECT_NE(first->item(0), second->item(0));
    for (qint32 i = 3; i < first->getCount(); ++i)
        EXPECT_EQ(first->item(i), second->item(i));
    entryAt(first, 1)->setValue(Variant(QStringLiteral("D99")), true);
    EXPECT_EQ(control->getId(), QString());
    EXPECT_EQ(control->getFontSize(), control->getFontSize());
}

// The properties live in one block with their control: one kept by a caller keeps working
// after the control is gone.
TEST_P(LeafKinds, APropertyKeptByACallerOutlivesItsControl)
{
    auto control = GetParam().make();
    std::shared_ptr<IProperty> top = control->getPosTop();
    std::shared_ptr<IObject> listed = control->getProperties(3)->item(3);
    control.reset();
    EXPECT_TRUE(top->setValue(Variant(QStringLiteral("4")), true));
    EXPECT_EQ(top->getValue().toSingle(), 4.0f);
    ASSERT_TRUE(std::dynamic_pointer_cast<IProperty>(listed));
    EXPECT_FALSE(std::dynamic_pointer_cast<IProperty>(listed)->getId().isEmpty());
}

TEST_P(LeafKinds, GetPropertyAnswersOnlyOwnIdsButRuntimeLock)
{
    auto control = GetParam().make();
    for (const QString& id : allLeafIds) {
        if (id == QLatin1String("runtimeLock"))
            EXPECT_FALSE(control->getProperty(id));
        else
            EXPECT_EQ(control->getProperty(id)->getId(), id);
    }
    for (const char* other : {"containerId", "Id", "type", "Value", " value", "doublePrint", "mayShift", ""})
        EXPECT_FALSE(control->getProperty(QString::fromLatin1(other))) << other;
    EXPECT_TRUE(control->setProperty(QStringLiteral("runtimeLock"), QStringLiteral("runtimeLock"), Variant(true), {}));
    EXPECT_TRUE(control->getRuntimeLock()->getValue().toBool());
}

TEST_P(LeafKinds, PropertyNamesMatchOnlyExactly)
{
    expectOnlyExactNames(*GetParam().make(), allLeafIds);
}

// Loading names a property by its own id again, also after it was renamed.
TEST_P(LeafKinds, SetPropertyGivesARenamedPropertyItsIdBack)
{
    auto control = GetParam().make();
    const QString id = QStringLiteral("posTop");
    ASSERT_TRUE(control->getPosTop()->setId(QStringLiteral("other")));
    EXPECT_TRUE(control->setProperty(id, id, Variant(QStringLiteral("3")), {}));
    EXPECT_EQ(control->getPosTop()->getId(), id);
    EXPECT_EQ(control->getPosTop()->getValue().toSingle(), 3.0f);
    EXPECT_TRUE(control->setProperty(id, QStringLiteral("renamed"), Variant(QStringLiteral("4")), {}));
    EXPECT_EQ(control->getPosTop()->getId(), QStringLiteral("renamed"));
}

TEST_P(LeafKinds, SetPropertyMapsOldFontPointSizes)
{
    struct Case {
        Variant given;
        bool answer;
        Variant stored;
    };
    const Case cases[] = {
        {Variant(qint32(10)), true, Variant(qint32(0))},  {Variant(qint32(12)), true, Variant(qint32(1))},
        {Variant(20.0), true, Variant(qint32(2))},        {Variant(QStringLiteral("12")), true, Variant(qint32(1))},
        {Variant(qint32(11)), true, Variant(qint32(11))}, {Variant(qint32(1)), true, Variant(qint32(1))},
        {Variant(QStringLiteral("big")), false, Variant(qint32(5))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.debugText().toStdString());
        auto control = GetParam().make();
        control->getFontSize()->setValue(Variant(qint32(5)), true);
        EXPECT_EQ(control->setProperty(QStringLiteral("fontSize"), QStringLiteral("fontSize"), c.given, {}), c.answer);
        EXPECT_TRUE(control->getFontSize()->getValue().identical(c.stored))
            << control->getFontSize()->getValue().debugText().toStdString();
    }
}

TEST_P(LeafKinds, SetPropertyRefusesUnknownNamesAndRefusedParts)
{
    auto control = GetParam().make();
    EXPECT_FALSE(control->setProperty(QStringLiteral("Value"), QStringLiteral("value"), Variant(QStringLiteral("x")), {}));
    EXPECT_FALSE(control->setProperty(QStringLiteral("mayShift"), QStringLiteral("mayShift"), Variant(true), {}));
    // An empty property id is refused, though expression and value are taken.
    EXPECT_FALSE(control->setProperty(QStringLiteral("posTop"), QStringLiteral(" "), Variant(qint32(3)), QStringLiteral("D4")));
    EXPECT_EQ(control->getPosTop()->getValue().toSingle(), 3.0f);
    EXPECT_EQ(control->getPosTop()->getExpressionId(), QStringLiteral("D4"));
    EXPECT_FALSE(control->setProperty(QStringLiteral("posLeft"), QStringLiteral("posLeft"), Variant(), {}));
    EXPECT_EQ(control->getPosLeft()->getValueState(), 2);
}

TEST_P(LeafKinds, CopyOfAControlWithoutPositionFailsWithNoValue)
{
    auto control = GetParam().make();
    try {
        control->generateCopy(-1);
        FAIL() << "copied";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(5003));
    }
}

TEST_P(LeafKinds, CopyIsIndependentAndKeepsItsOwnLocks)
{
    const LeafKind& kind = GetParam();
    auto control = kind.make();
    FixedCellMeasurer measurer(1.0f);
    control->addListenerNonContainer(&measurer);
    control->setContainerId(QStringLiteral("D1"));
    control->setId(QStringLiteral("D5"));
    for (const char* id : {"posLeft", "posTop", "height", "width"})
        control->getProperty(QString::fromLatin1(id))->setValue(Variant(qint32(4)), true);
    control->getValue()->setValue(Variant(QStringLiteral("abc")), true);
    control->getValue()->setExpressionId(QStringLiteral("D9"));
    control->getName()->setValue(Variant(QStringLiteral("total")), true);
    control->getProperties(3);

    auto copy = std::dynamic_pointer_cast<LeafControl>(control->generateCopy(-1));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getType(), kind.type);
    EXPECT_EQ(copy->getContainerId(), QStringLiteral("D1"));
    EXPECT_EQ(copy->getId(), QStringLiteral("D5"));
    EXPECT_EQ(copy->getValue()->getValue().toString(), QStringLiteral("abc"));
    EXPECT_EQ(copy->getValue()->getExpressionId(), QStringLiteral("D9"));
    EXPECT_EQ(copy->getName()->getValue().toString(), QStringLiteral("total"));
    EXPECT_EQ(copy->getWidth()->getValue().toSingle(), 4.0f);
    // Booleans without a value copy as without a value.
    EXPECT_EQ(copy->getVisible()->getValueState(), 2);
    EXPECT_EQ(copy->getValue()->getIdToDisplay(), QStringLiteral("t23"));

    for (const QString& id : allLeafIds) {
        auto p = id == QLatin1String("runtimeLock") ? copy->getRuntimeLock() : copy->getProperty(id);
        EXPECT_EQ(p->getIsLockedEdit(), kind.editLockAtCreation) << id.toStdString();
        EXPECT_TRUE(p->getIsLockedExpression()) << id.toStdString();
    }

    copy->getValue()->setValue(Variant(QStringLiteral("changed")), true);
    EXPECT_EQ(control->getValue()->getValue().toString(), QStringLiteral("abc"));
    EXPECT_NE(copy->getValue(), control->getValue());

    // The text listener goes with the copy.
    const int before = measurer.requests;
    qint16 lines = 0;
    copy->valueWillBeFullyDisplayed(lines);
    copy->getValueAsFormattedString();
    if (kind.type != 4)
        EXPECT_GT(measurer.requests, before);
    else
        EXPECT_EQ(measurer.requests, before);
}

TEST_P(LeafKinds, ContainerIdRefusesBlanks)
{
    auto control = GetParam().make();
    EXPECT_TRUE(control->setContainerId(QStringLiteral("D2")));
    EXPECT_FALSE(control->setContainerId(QStringLiteral("   "), true));
    EXPECT_FALSE(control->setProperty(QStringLiteral("containerId"), {}, Variant(QStringLiteral("  ")), {}));
    EXPECT_EQ(control->getContainerId(), QStringLiteral("D2"));
    EXPECT_FALSE(control->setId(QStringLiteral("  ")));
    EXPECT_TRUE(control->setId(QStringLiteral(" D3 ")));
    EXPECT_EQ(control->getId(), QStringLiteral("D3"));
}

TEST_P(LeafKinds, SetNameTrimsAndRefusesBlanks)
{
    auto control = GetParam().make();
    EXPECT_FALSE(control->IGeneralControl_setName(QStringLiteral("  ")));
    EXPECT_EQ(control->getName()->getValueState(), 2);
    EXPECT_TRUE(control->IGeneralControl_setName(QStringLiteral(" Total ")));
    EXPECT_EQ(control->getName()->getValue().toString(), QStringLiteral("Total"));
}

INSTANTIATE_TEST_SUITE_P(Leaves, LeafKinds, ::testing::ValuesIn(leafKinds),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.remove(QLatin1Char(' '));
                             return name.toStdString();
                         });

TEST_F(ControlTest, CaptionsAreReadOnceButSynthesizedEntriesFollowTheLanguage)
{
    clsLabelControl label;
    auto texts = std::make_shared<clsKeyValueList>();
    for (int i = 0; i < 30; ++i)
        texts->add(QString(), QStringLiteral("u%1").arg(i));
    clsMultiLanguageSupport::processWide()->setLanguageStringsForLanguageId(QStringLiteral("en"), texts);
    auto list = label.getProperties(3);
    EXPECT_EQ(entryAt(list, 0)->getIdToDisplay(), QStringLiteral("u19"));
    EXPECT_EQ(label.getValue()->getIdToDisplay(), QStringLiteral("t23"));
    EXPECT_EQ(clsLabelControl().getValue()->getIdToDisplay(), QStringLiteral("u23"));
}

// Controls start from the same properties: a change to one control's property ids,
// captions or values is its own.
TEST_F(ControlTest, ControlsOfAClassChangeTheirPropertiesApart)
{
    clsLabelControl first;
    first.getName()->setId(QStringLiteral("renamed"));
    first.getName()->setIdToDisplay(QStringLiteral("Renamed"));
    first.getFontName()->setValue(Variant(qint32(5)), true);
    first.getPosTop()->setExpressionId(QStringLiteral("E1"));
    clsLabelControl second;
    EXPECT_EQ(second.getName()->getId(), QStringLiteral("name"));
    EXPECT_EQ(second.getName()->getIdToDisplay(), QStringLiteral("t18"));
    EXPECT_EQ(second.getFontName()->getValue().toLong(), 1);
    EXPECT_TRUE(second.getPosTop()->getExpressionId().isEmpty());
    EXPECT_EQ(first.getName()->getId(), QStringLiteral("renamed"));
    EXPECT_EQ(first.getName()->getIdToDisplay(), QStringLiteral("Renamed"));
}

// A language object of count texts, prefix followed by their number, installed for the process.
static void installSpanishTexts(const QString& prefix, int count)
{
    auto texts = std::make_shared<clsKeyValueList>();
    for (int i = 0; i < count; ++i)
        texts->add(QString(), prefix + QString::number(i));
    auto language = std::make_shared<clsMultiLanguageSupport>();
    language->setLanguageStringsForLanguageId(QStringLiteral("es"), texts);
    clsMultiLanguageSupport::installProcessWide(language);
}

// A control keeps the ids and captions it was made with while the properties its class
// copies into new controls are made again for another language.
TEST_F(ControlTest, ControlsOutliveTheLanguageTheirCaptionsCameFrom)
{
    auto before = std::make_shared<clsDataTextBoxControl>();
    installSpanishTexts(QStringLiteral("w"), 30);
    clsDataTextBoxControl after;
    installNumberedLanguage();
    clsDataTextBoxControl again;
    EXPECT_EQ(before->getValue()->getIdToDisplay(), QStringLiteral("t23"));
    EXPECT_EQ(before->getPosTop()->getId(), QStringLiteral("posTop"));
    EXPECT_EQ(after.getValue()->getIdToDisplay(), QStringLiteral("w23"));
    EXPECT_EQ(again.getValue()->getIdToDisplay(), QStringLiteral("t23"));
    before->getValue()->setIdToDisplay(QStringLiteral("mine"));
    EXPECT_EQ(after.getValue()->getIdToDisplay(), QStringLiteral("w23"));
    EXPECT_EQ(clsDataTextBoxControl().getValue()->getIdToDisplay(), QStringLiteral("t23"));
}

// Saved numbers are texts: each reads into a Long (fontName) or Single (posLeft) property
// as the property's conversion reads it, whole numbers and others alike.
TEST_F(ControlTest, LoadedNumberTextsReadAsTheirPropertiesConvertThem)
{
    struct Case {
        const char* id;
        const char* text;
        std::optional<Variant> stored; // none: refused, and the property has no value
    };
    const Case cases[] = {
        {"posLeft", "12", Variant(12.0f)},
        {"posLeft", "-3", Variant(-3.0f)},
        {"posLeft", "+4", Variant(4.0f)},
        {"posLeft", "007", Variant(7.0f)},
        {"posLeft", "12.5", Variant(12.5f)},
        {"posLeft", " 8", Variant(8.0f)},
        {"posLeft", "x", Variant(0.0f)},
        {"fontName", "12", Variant(qint32(12))},
        {"fontName", "-7", Variant(qint32(-7))},
        {"fontName", "2147483647", Variant(qint32(2147483647))},
        {"fontName", "2147483648", std::nullopt},
        {"fontName", "-2147483649", std::nullopt},
        {"fontName", "2.5", Variant(qint32(2))},
        {"fontName", "x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.text);
        clsDataTextBoxControl box;
        const QString id = QString::fromLatin1(c.id);
        EXPECT_EQ(box.setProperty(id, id, Variant(QString::fromLatin1(c.text)), {}), c.stored.has_value());
        auto property = box.getProperty(id);
        if (c.stored)
            EXPECT_TRUE(property->getValue().identical(*c.stored)) << property->getValue().debugText().toStdString();
        else
            EXPECT_EQ(property->getValueState(), 2);
    }
}

// Captions are shared between controls: a control made after the language object was
// replaced or released shows what that object holds, as one made for the first time would.
TEST_F(ControlTest, CaptionsOfNewControlsFollowTheInstalledLanguageObject)
{
    EXPECT_EQ(clsLabelControl().getValue()->getIdToDisplay(), QStringLiteral("t23"));
    installSpanishTexts(QStringLiteral("v"), 20);
    clsDataTextBoxControl box;
    EXPECT_EQ(box.getFontColor()->getIdToDisplay(), QStringLiteral("v7"));
    EXPECT_TRUE(box.getValue()->getIdToDisplay().isNull()); // beyond the texts
    clsMultiLanguageSupport::releaseProcessWide();
    EXPECT_TRUE(clsLabelControl().getFontColor()->getIdToDisplay().isEmpty());
    installNumberedLanguage();
    EXPECT_EQ(clsLabelControl().getFontColor()->getIdToDisplay(), QStringLiteral("t7"));
}

// --- loading saved properties: the label and the picture trim, the data boxes do not

using LabelTest = ControlTest;

TEST_F(LabelTest, SetPropertyTrimsNameIdAndExpression)
{
    clsLabelControl label;
    EXPECT_TRUE(label.setProperty(QStringLiteral(" value "), QStringLiteral(" value "), Variant(QStringLiteral(" Hi ")),
                                  QStringLiteral(" D4 ")));
    EXPECT_EQ(label.getValue()->getValue().toString(), QStringLiteral(" Hi "));
    EXPECT_EQ(label.getValue()->getId(), QStringLiteral("value"));
    EXPECT_EQ(label.getValue()->getExpressionId(), QStringLiteral("D4"));
    EXPECT_TRUE(label.setProperty(QStringLiteral("containerId"), {}, Variant(QStringLiteral(" D1 ")), {}));
    EXPECT_EQ(label.getContainerId(), QStringLiteral("D1"));
}

using DataTextBoxTest = ControlTest;

TEST_F(DataTextBoxTest, SetPropertyAndContainerIdKeepBlanks)
{
    clsDataTextBoxControl box;
    EXPECT_FALSE(box.setProperty(QStringLiteral(" value"), QStringLiteral("value"), Variant(QStringLiteral("x")), {}));
    EXPECT_FALSE(box.setProperty(QStringLiteral("value"), QStringLiteral("value"), Variant(), {}));
    EXPECT_EQ(box.getValue()->getValueState(), 2);
    EXPECT_TRUE(box.setContainerId(QStringLiteral(" 12 ")));
    EXPECT_EQ(box.getContainerId(), QStringLiteral(" 12 "));
    EXPECT_TRUE(box.setProperty(QStringLiteral("containerId"), {}, Variant(QStringLiteral(" D1 ")), {}));
    EXPECT_EQ(box.getContainerId(), QStringLiteral(" D1 "));
}

TEST_F(DataTextBoxTest, CaptionsOfANewBoxAreEmptyAndNeverRaise)
{
    for (auto box : {std::shared_ptr<DataBoxControl>(std::make_shared<clsDataTextBoxControl>()),
                     std::shared_ptr<DataBoxControl>(std::make_shared<AggregationDataTextBox>())}) {
        EXPECT_EQ(box->getVisualObjectCaption(true), QString());
        EXPECT_EQ(box->getVisualObjectCaption(false), QString());
        EXPECT_EQ(box->getVisualObjectToolTip(true), QString());
        EXPECT_FALSE(box->getValueEvaluatedAtLeastOnce());
        box->setVisualCaption(QStringLiteral("[Total] * 2"));
        box->getValue()->setValue(Variant(qint32(7)), true);
        EXPECT_EQ(box->getVisualObjectCaption(true), QStringLiteral("7"));
        EXPECT_EQ(box->getVisualObjectCaption(false), QStringLiteral("[Total] * 2"));
        EXPECT_EQ(box->getVisualObjectToolTip(true), QStringLiteral("[Total] * 2"));
        EXPECT_EQ(box->getVisualObjectToolTip(false), QString());
    }
}

TEST_F(DataTextBoxTest, CopyCarriesFlagAndVisualCaption)
{
    auto box = std::make_shared<clsDataTextBoxControl>();
    for (PropertyKey key : {PropertyKey::posLeft, PropertyKey::posTop, PropertyKey::height, PropertyKey::width})
        box->getProperty(ControlBase::keyName(key))->setValue(Variant(qint32(1)), true);
    box->getValue()->setValue(Variant(2.5), true);
    box->setValueEvaluatedAtLeastOnce(true);
    box->setVisualCaption(QStringLiteral("expr"));
    auto copy = std::dynamic_pointer_cast<clsDataTextBoxControl>(box->generateCopy(-1));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->getValueEvaluatedAtLeastOnce());
    EXPECT_EQ(copy->getVisualObjectCaption(false), QStringLiteral("expr"));
    EXPECT_TRUE(copy->getValue()->getValue().identical(Variant(2.5)));
}

TEST_F(ControlTest, LabelAndPictureShowNoExpression)
{
    clsLabelControl label;
    label.setVisualCaption(QStringLiteral("ignored"));
    label.getValue()->setValue(Variant(QStringLiteral("Total:")), true);
    EXPECT_EQ(label.getVisualObjectCaption(false), QStringLiteral("Total:"));
    EXPECT_EQ(label.getVisualObjectToolTip(true), QString());
    clsPictureControl picture;
    picture.getValue()->setValue(Variant(QStringLiteral("/img/logo.png")), true);
    EXPECT_EQ(picture.getVisualObjectCaption(true), QString());
    EXPECT_EQ(picture.getVisualObjectToolTip(true), QString());
}

// --- printable text and fit

struct FormatCase {
    const char* kind;
    Variant value;
    float width;
    QString expected;
};

std::shared_ptr<LeafControl> makeLeaf(const char* kind)
{
    const QString k = QString::fromLatin1(kind);
    if (k == QLatin1String("label"))
        return std::make_shared<clsLabelControl>();
    if (k == QLatin1String("data"))
        return std::make_shared<clsDataTextBoxControl>();
    if (k == QLatin1String("picture"))
        return std::make_shared<clsPictureControl>();
    auto box = std::make_shared<AggregationDataTextBox>();
    box->setValueEvaluatedAtLeastOnce(true);
    return box;
}

class FormattedText : public ControlTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormattedText, CutsTheValueToTheCharactersThatFit)
{
    const FormatCase& c = GetParam();
    auto control = makeLeaf(c.kind);
    control->getValue()->setValue(c.value, true);
    control->getWidth()->setValue(Variant(c.width), true);
    EXPECT_EQ(control->getValueAsFormattedString(), c.expected);
}

const QString letters = QStringLiteral("ABCDEFGHIJKLMNOP");
const QString longPath = QStringLiteral("/srv/pictures/") + QString(186, QLatin1Char('a'));

// An odd whole width shows one character less (round half to even after - 0.5); the
// aggregation box does not subtract the half.
INSTANTIATE_TEST_SUITE_P(
    Leaves, FormattedText,
    ::testing::Values(FormatCase{"label", Variant(letters), 10.0f, letters.left(10)},
                      FormatCase{"label", Variant(letters), 10.7f, letters.left(10)},
                      FormatCase{"label", Variant(letters), 11.0f, letters.left(10)},
                      FormatCase{"label", Variant(letters), 12.0f, letters.left(12)},
                      FormatCase{"label", Variant(letters), 3.0f, letters.left(2)},
                      FormatCase{"label", Variant(letters), 0.4f, QString()},
                      FormatCase{"label", Variant(letters), -3.0f, QString()},
                      FormatCase{"label", Variant(letters), 40.0f, letters},
                      FormatCase{"data", Variant(letters), 10.7f, letters.left(10)},
                      FormatCase{"data", Variant(letters), 3.0f, letters.left(2)},
                      FormatCase{"data", Variant(qint32(1234)), 1e9f, QString()},
                      FormatCase{"aggregation", Variant(qint32(1234)), 3.0f, QStringLiteral("123")},
                      FormatCase{"aggregation", Variant(qint32(1234)), 2.5f, QStringLiteral("12")},
                      FormatCase{"aggregation", Variant(qint32(1234)), 3.5f, QStringLiteral("1234")},
                      FormatCase{"aggregation", Variant(qint32(1234)), 0.4f, QString()},
                      FormatCase{"aggregation", Variant(letters), 10.7f, letters.left(11)},
                      FormatCase{"picture", Variant(longPath), 3.0f, longPath}));

TEST_F(ControlTest, FormattedTextOfNewOrUnevaluatedControlsIsEmpty)
{
    for (const char* kind : {"label", "data", "picture"})
        EXPECT_EQ(makeLeaf(kind)->getValueAsFormattedString(), QString()) << kind;
    AggregationDataTextBox box;
    box.getValue()->setValue(Variant(qint32(1234)), true);
    box.getWidth()->setValue(Variant(qint32(10)), true);
    EXPECT_EQ(box.getValueAsFormattedString(), QString());
}

TEST_F(ControlTest, NumbersAreWrittenAsTheLocaleWritesThem)
{
    RegionalSettings comma = RegionalSettings::english();
    comma.decimalSeparator = QStringLiteral(",");
    comma.thousandsSeparator = QStringLiteral(".");
    ScopedRegionalSettings scope(comma);
    clsDataTextBoxControl box;
    box.getValue()->setValue(Variant(1234.5), true);
    box.getWidth()->setValue(Variant(qint32(20)), true);
    EXPECT_EQ(box.getValueAsFormattedString(), QStringLiteral("1234,5"));
}

TEST_F(ControlTest, CharacterWidthComesFromTheMeasurer)
{
    clsLabelControl label;
    FixedCellMeasurer wide(2.0f);
    label.addListenerNonContainer(&wide);
    label.getFontSize()->setValue(Variant(qint32(2)), true);
    label.getValue()->setValue(Variant(letters), true);
    label.getWidth()->setValue(Variant(qint32(10)), true);
    // 10 / 2 - 0.5 = 4.5, to even 4.
    EXPECT_EQ(label.getValueAsFormattedString(), letters.left(4));
    EXPECT_EQ(wide.lastFontSize, 2);
    FixedCellMeasurer replacing(0.0f);
    label.addListenerNonContainer(&replacing);
    EXPECT_EQ(label.getValueAsFormattedString(), QString());
    EXPECT_EQ(replacing.requests, 1);
    EXPECT_EQ(wide.requests, 1);
}

struct FitCase {
    const char* kind;
    float width;
    Variant height; // Empty: none
    bool lineBreak;
    bool fits;
    qint16 lines; // -7: left unchanged
};

class FullyDisplayed : public ControlTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FullyDisplayed, CountsLinesAndComparesWithTheHeight)
{
    const FitCase& c = GetParam();
    auto control = makeLeaf(c.kind);
    control->getValue()->setValue(Variant(QStringLiteral("0123456789")), true);
    control->getWidth()->setValue(Variant(c.width), true);
    if (!c.height.isEmpty())
        control->getHeight()->setValue(c.height, true);
    control->getLineBreak()->setValue(Variant(c.lineBreak), true);
    qint16 lines = -7;
    EXPECT_EQ(control->valueWillBeFullyDisplayed(lines), c.fits);
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Leaves, FullyDisplayed,
    ::testing::Values(FitCase{"label", 4.0f, Variant(qint32(3)), false, true, 3},
                      FitCase{"label", 4.0f, Variant(qint32(2)), false, false, 3},
                      FitCase{"label", 10.0f, Variant(qint32(0)), false, true, 1},
                      FitCase{"label", 0.0f, Variant(qint32(9)), true, false, -7},
                      FitCase{"label", 4.0f, {}, true, false, 3},
                      FitCase{"data", 4.0f, Variant(qint32(3)), true, true, 3},
                      FitCase{"data", 4.0f, Variant(qint32(3)), false, false, 3},
                      FitCase{"data", 4.0f, Variant(qint32(2)), true, false, 3},
                      FitCase{"data", 10.0f, Variant(qint32(0)), false, true, 1},
                      FitCase{"aggregation", 4.0f, Variant(qint32(3)), false, false, 3},
                      FitCase{"picture", 1.0f, Variant(2.3), false, true, 3},
                      FitCase{"picture", 1.0f, Variant(qint32(2)), false, true, 2},
                      FitCase{"picture", 1.0f, Variant(qint32(0)), false, true, 0},
                      FitCase{"picture", 1.0f, {}, false, false, -7},
                      FitCase{"picture", 1.0f, Variant(40000.0), false, false, -7}));

TEST_F(ControlTest, AnEmptyLabelNeedsNoLine)
{
    clsLabelControl label;
    label.getWidth()->setValue(Variant(qint32(4)), true);
    qint16 lines = -7;
    EXPECT_TRUE(label.valueWillBeFullyDisplayed(lines));
    EXPECT_EQ(lines, 0);
    clsDataTextBoxControl box;
    box.getWidth()->setValue(Variant(qint32(4)), true);
    EXPECT_FALSE(box.valueWillBeFullyDisplayed(lines));
}

// --- positioning listener

class RefusingPositioner : public IListenerControlPositioning {
public:
    void positioningPropertyBeforeChange(const std::shared_ptr<clsEventControlPositioning>& voEvent) override
    {
        seen = voEvent;
        voEvent->setAcceptNewValue(false);
    }
    std::shared_ptr<clsEventControlPositioning> seen;
};

TEST_F(ControlTest, PositioningListenerDecidesAboutANewPosition)
{
    auto label = std::make_shared<clsLabelControl>();
    auto ask = [&] {
        auto event = std::make_shared<clsEventProperty>();
        event->init(std::dynamic_pointer_cast<IObject>(label->getPosTop()), Variant(QStringLiteral("4.5")), {});
        label->valueBeforeChange(event);
        return event->getAcceptNewValue();
    };
    EXPECT_TRUE(ask());
    RefusingPositioner positioner;
    label->addListenerControlPositioning(&positioner);
    EXPECT_FALSE(ask());
    ASSERT_TRUE(positioner.seen);
    EXPECT_EQ(positioner.seen->getSource(), std::dynamic_pointer_cast<IObject>(label));
    EXPECT_EQ(positioner.seen->getProperty(), label->getPosTop());
    EXPECT_EQ(positioner.seen->getNewValue(), 4.5f);

    // A copy does not take the positioning listener.
    for (auto p : {label->getPosLeft(), label->getPosTop(), label->getHeight(), label->getWidth()})
        p->setValue(Variant(qint32(1)), true);
    label = std::dynamic_pointer_cast<clsLabelControl>(label->generateCopy(-1));
    positioner.seen.reset();
    EXPECT_TRUE(ask());
    EXPECT_FALSE(positioner.seen);
}

// --- aggregation arrays

using AggregationTest = ControlTest;

std::shared_ptr<AggregationDataTextBox> placedBox()
{
    auto box = std::make_shared<AggregationDataTextBox>();
    for (PropertyKey key : {PropertyKey::posLeft, PropertyKey::posTop, PropertyKey::height, PropertyKey::width})
        box->getProperty(ControlBase::keyName(key))->setValue(Variant(qint32(1)), true);
    box->getValue()->setValue(Variant(qint32(0)), true);
    return box;
}

TEST_F(AggregationTest, CopyOfAnUnsizedBoxHasUnsizedArrays)
{
    auto box = placedBox();
    auto copy = std::dynamic_pointer_cast<AggregationDataTextBox>(box->generateCopy(-1));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getNumberOfValues()->getSize(), -1);
    EXPECT_EQ(copy->getResultsPrevious()->getSize(), -1);
}

TEST_F(AggregationTest, CopyTakesSizesNotElements)
{
    auto box = placedBox();
    box->getNumberOfValues()->redim(2);
    box->getResultsPrevious()->redim(2);
    box->getResultsPrevious()->setItem(1, 7.5);
    box->getNumberOfValues()->setItem(1, 3);
    box->setValueWithoutFormat(2.5);
    auto copy = std::dynamic_pointer_cast<AggregationDataTextBox>(box->generateCopy(-1));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getNumberOfValues()->getSize(), 2);
    EXPECT_EQ(copy->getResultsPrevious()->getSize(), 2);
    EXPECT_NE(copy->getResultsPrevious(), box->getResultsPrevious());
    EXPECT_EQ(copy->getResultsPrevious()->getItem(1), 0.0);
    EXPECT_EQ(copy->getNumberOfValues()->getItem(1), 0);
    EXPECT_EQ(copy->getValueWithoutFormat(), 2.5);
    EXPECT_EQ(box->getNumberOfValues(), box->getNumberOfValues());
    EXPECT_EQ(AggregationDataTextBox().getValueWithoutFormat(), 0.0);
}

} // namespace
