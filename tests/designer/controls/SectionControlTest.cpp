#include "ControlTestSupport.h"
#include "clsContainer.h"
#include "clsLabelControl.h"
#include "clsLoopContainer.h"
#include "clsTree.h"
#include "clsTreeNode.h"

#include <functional>

namespace {

using SectionMaker = std::function<std::shared_ptr<SectionControl>()>;

const QStringList allSectionIds = split("doublePrint fontColor fontName fontSize height name mayGrowHorizontally "
                                        "mayGrowVertically mayShift posLeft posTop runtimeLock runtimeUse visible width");

std::shared_ptr<IProperty> propertyOf(SectionControl& section, const QString& id)
{
    return id == QLatin1String("runtimeLock") ? section.getRuntimeLock() : section.getProperty(id);
}

struct SectionKind {
    const char* name;
    SectionMaker make;
    qint32 type;
    const char* typeText;
};

const SectionKind sectionKinds[] = {
    {"static", [] { return std::make_shared<clsContainer>(); }, 0, "Static Section"},
    {"loop", [] { return std::make_shared<clsLoopContainer>(); }, 1, "Loop Section"},
};

class SectionKinds : public ControlTest, public ::testing::WithParamInterface<SectionKind> {};

TEST_P(SectionKinds, StartsLockedWithItsDefaults)
{
    const SectionKind& kind = GetParam();
    auto section = kind.make();
    EXPECT_EQ(section->getControlFamilyType(), 0);
    EXPECT_EQ(section->getType(), kind.type);
    EXPECT_EQ(section->getControlFullTypeAsString(), QString::fromLatin1(kind.typeText));
    EXPECT_EQ(section->getContainerId(), QString());
    EXPECT_EQ(section->getId(), QString());

    struct Default {
        const char* id;
        qint16 caption;
        qint32 editor;
        Variant value;
    };
    const Default defaults[] = {
        {"doublePrint", 6, 5, Variant(false)},   {"fontColor", 7, 2, Variant(qint32(0))},
        {"fontName", 8, 3, Variant(qint32(1))},  {"fontSize", 9, 4, Variant(qint32(0))},
        {"height", 11, 1, {}},                   {"name", 18, 1, {}},
        {"mayGrowHorizontally", 15, 5, {}},      {"mayGrowVertically", 16, 5, {}},
        {"mayShift", 17, 5, Variant(true)},      {"posLeft", 13, 1, {}},
        {"posTop", 22, 1, {}},                   {"runtimeLock", -1, 5, Variant(false)},
        {"runtimeUse", 73, 5, Variant(true)},    {"visible", 24, 5, {}},
        {"width", 25, 1, {}},
    };
    for (const Default& d : defaults) {
        SCOPED_TRACE(d.id);
        auto p = propertyOf(*section, QString::fromLatin1(d.id));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->getId(), QString::fromLatin1(d.id));
        EXPECT_EQ(p->getIdToDisplay(), d.caption < 0 ? QString() : QStringLiteral("t%1").arg(d.caption));
        EXPECT_EQ(p->getPropertyEditorType(), d.editor);
        EXPECT_TRUE(p->getIsLocked());
        if (d.value.isEmpty())
            EXPECT_EQ(p->getValueState(), 2);
        else
            EXPECT_TRUE(p->getValue().identical(d.value));
    }
    EXPECT_FALSE(section->getProperty(QStringLiteral("runtimeLock")));
    EXPECT_FALSE(section->getProperty(QStringLiteral("value")));
    EXPECT_EQ(section->getDoublePrint(), section->getProperty(QStringLiteral("doublePrint")));
}

TEST_P(SectionKinds, PropertyNamesMatchOnlyExactly)
{
    // A section never loads its runtimeLock.
    expectOnlyExactNames(*GetParam().make(), allSectionIds, QStringLiteral("runtimeLock"));
}

TEST_P(SectionKinds, SetPropertyLoadsNothingTrimmed)
{
    auto section = GetParam().make();
    EXPECT_TRUE(section->setProperty(QStringLiteral("fontSize"), QStringLiteral("fontSize"), Variant(QStringLiteral("20")), {}));
    EXPECT_EQ(section->getFontSize()->getValue().toLong(), 2);
    EXPECT_TRUE(section->setProperty(QStringLiteral("fontSize"), QStringLiteral("fontSize"), Variant(qint32(1)), {}));
    EXPECT_EQ(section->getFontSize()->getValue().toLong(), 1);
    EXPECT_FALSE(section->setProperty(QStringLiteral("fontSize"), QStringLiteral("fontSize"), Variant(QStringLiteral("big")), {}));
    EXPECT_EQ(section->getFontSize()->getValue().toLong(), 1);
    EXPECT_FALSE(section->setProperty(QStringLiteral("runtimeLock"), QStringLiteral("runtimeLock"), Variant(true), {}));
    EXPECT_FALSE(section->getRuntimeLock()->getValue().toBool());
    EXPECT_FALSE(section->setProperty(QStringLiteral(" height"), QStringLiteral("height"), Variant(qint32(2)), {}));
    EXPECT_FALSE(section->setProperty(QStringLiteral("value"), QStringLiteral("value"), Variant(qint32(2)), {}));
    EXPECT_TRUE(section->setProperty(QStringLiteral("mayShift"), QStringLiteral("mayShift"), Variant(false), QStringLiteral("D8")));
    EXPECT_EQ(section->getMayShift()->getExpressionId(), QStringLiteral("D8"));

    EXPECT_TRUE(section->setProperty(QStringLiteral("replacesContainerId"), {}, Variant(QStringLiteral(" D3 ")), {}));
    EXPECT_EQ(section->getReplacesContainerId(), QStringLiteral(" D3 "));
    EXPECT_TRUE(section->setProperty(QStringLiteral("replacingContainerId"), {}, Variant(QString()), {}));
    EXPECT_EQ(section->getReplacingContainerId(), QString());

    EXPECT_TRUE(section->setProperty(QStringLiteral("containerId"), {}, Variant(QStringLiteral(" D1 ")), {}));
    EXPECT_EQ(section->getContainerId(), QStringLiteral("D1"));
    EXPECT_FALSE(section->setProperty(QStringLiteral("containerId"), {}, Variant(QStringLiteral("  ")), {}, false));
    EXPECT_EQ(section->getContainerId(), QStringLiteral("D1"));
    EXPECT_TRUE(section->setProperty(QStringLiteral("containerId"), {}, Variant(QStringLiteral("  ")), {}, true));
    EXPECT_EQ(section->getContainerId(), QString());
}

TEST_P(SectionKinds, CopyOfASectionWithoutSizeFailsWithNoValue)
{
    auto section = GetParam().make();
    try {
        section->generateCopy(-1);
        FAIL() << "copied";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, interfaceError(5003));
        EXPECT_EQ(e.source, QStringLiteral("Designer.clsPropertySingle.getValue()"));
    }
}

void place(SectionControl& section)
{
    for (auto p : {section.getPosLeft(), section.getPosTop(), section.getHeight(), section.getWidth()})
        p->setValue(Variant(qint32(2)), true);
}

TEST_P(SectionKinds, CopyTakesIdsLinksAndValuesButNotLocks)
{
    const SectionKind& kind = GetParam();
    auto section = kind.make();
    place(*section);
    section->setType(2);
    section->setContainerId(QStringLiteral("D1"));
    section->setId(QStringLiteral("D6"));
    section->setReplacesContainerId(QStringLiteral("D4"));
    section->setReplacingContainerId(QStringLiteral("D9"));
    section->getName()->setValue(Variant(QStringLiteral("Header")), true);
    section->getRuntimeUse()->setExpressionId(QStringLiteral("D12"));
    section->getProperties(3);

    auto copy = std::dynamic_pointer_cast<SectionControl>(section->generateCopy(-1));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getType(), kind.type == 0 ? 2 : 1);
    EXPECT_EQ(copy->getControlFullTypeAsString(), QString::fromLatin1(kind.typeText));
    EXPECT_EQ(copy->getContainerId(), QStringLiteral("D1"));
    EXPECT_EQ(copy->getId(), QStringLiteral("D6"));
    EXPECT_EQ(copy->getReplacesContainerId(), QStringLiteral("D4"));
    EXPECT_EQ(copy->getReplacingContainerId(), QStringLiteral("D9"));
    EXPECT_EQ(copy->getName()->getValue().toString(), QStringLiteral("Header"));
    EXPECT_EQ(copy->getRuntimeUse()->getExpressionId(), QStringLiteral("D12"));
    EXPECT_EQ(copy->getVisible()->getValueState(), 2);
    for (const QString& id : allSectionIds)
        EXPECT_TRUE(propertyOf(*copy, id)->getIsLocked()) << id.toStdString();
    copy->getHeight()->setValue(Variant(qint32(9)), true);
    EXPECT_EQ(section->getHeight()->getValue().toSingle(), 2.0f);
}

TEST_P(SectionKinds, CopyOfTheRootKeepsAnEmptyParent)
{
    auto section = GetParam().make();
    place(*section);
    section->setContainerId(QString(), true);
    auto copy = std::dynamic_pointer_cast<SectionControl>(section->generateCopy(-1));
    EXPECT_EQ(copy->getContainerId(), QString());
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionKinds, ::testing::ValuesIn(sectionKinds),
                         [](const auto& info) { return std::string(info.param.name); });

struct ListCase {
    const char* kind;
    const char* containerId;
    const char* replaces;
    qint32 listType;
    const char* ids;
};

const char* const gridIds = "replacesContainerId replacingContainerId mayShift containerId Id type doublePrint "
                            "fontColor fontName fontSize height mayGrowHorizontally mayGrowVertically name posLeft "
                            "posTop visible width";

class SectionLists : public ControlTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(SectionLists, HoldTheirEntriesInOrder)
{
    const ListCase& c = GetParam();
    std::shared_ptr<SectionControl> section;
    if (QString::fromLatin1(c.kind) == QLatin1String("loop"))
        section = std::make_shared<clsLoopContainer>();
    else
        section = std::make_shared<clsContainer>();
    section->setContainerId(QString::fromLatin1(c.containerId), true);
    section->setReplacesContainerId(QString::fromLatin1(c.replaces));
    section->setId(QStringLiteral("D2"));
    auto list = section->getProperties(c.listType);
    EXPECT_EQ(idsOf(list), split(c.ids));
}

INSTANTIATE_TEST_SUITE_P(
    Sections, SectionLists,
    ::testing::Values(
        ListCase{"static", "D1", "", 3, gridIds}, ListCase{"static", "", "", 3, gridIds},
        ListCase{"loop", "D1", "", 3, gridIds},
        ListCase{"static", "D1", "D5", 3,
                 "replacesContainerId replacingContainerId mayShift containerId Id type doublePrint fontColor "
                 "fontName fontSize height mayGrowHorizontally mayGrowVertically name posLeft posTop visible width "
                 "runtimeUse"},
        ListCase{"loop", "D1", "", 4,
                 "replacesContainerId replacingContainerId mayShift containerId doublePrint fontColor fontName "
                 "fontSize height mayGrowHorizontally mayGrowVertically name posLeft posTop visible width"},
        ListCase{"static", "D1", "D5", 4,
                 "replacesContainerId replacingContainerId mayShift containerId doublePrint fontColor fontName "
                 "fontSize height mayGrowHorizontally mayGrowVertically name posLeft posTop visible width runtimeUse"},
        ListCase{"static", "D1", "", 2,
                 "doublePrint fontColor fontName fontSize height mayGrowHorizontally mayGrowVertically name posLeft "
                 "posTop visible width runtimeLock"},
        ListCase{"loop", "D1", "D5", 0,
                 "replacesContainerId replacingContainerId mayShift containerId Id type doublePrint fontColor "
                 "fontName fontSize height mayGrowHorizontally mayGrowVertically name posLeft posTop visible width "
                 "runtimeUse runtimeLock"}));

TEST_F(ControlTest, SynthesizedSectionEntriesCarryTheirTextsAndCaptions)
{
    auto loop = std::make_shared<clsLoopContainer>();
    loop->setContainerId(QStringLiteral("D1"));
    loop->setId(QStringLiteral("D2"));
    loop->setReplacesContainerId(QStringLiteral("D3"));
    loop->setReplacingContainerId(QStringLiteral("D4"));
    auto list = loop->getProperties(3);
    struct Expected {
        qint32 at;
        const char* value;
        qint16 caption;
    };
    for (const Expected& e : {Expected{0, "D3", 21}, Expected{1, "D4", 20}, Expected{3, "D1", 19},
                              Expected{4, "D2", 12}, Expected{5, "Loop Section", 5}}) {
        auto entry = entryAt(list, e.at);
        EXPECT_EQ(entry->getValue().toString(), QString::fromLatin1(e.value));
        EXPECT_EQ(entry->getIdToDisplay(), QStringLiteral("t%1").arg(e.caption));
        EXPECT_TRUE(entry->getIsLocked());
    }
    EXPECT_EQ(list->item(2), std::dynamic_pointer_cast<IObject>(loop->getMayShift()));
}

struct LockCase {
    const char* kind;
    const char* containerId;
    const char* replaces;
    const char* openToValue;
    const char* openToExpression;
};

class SectionLocks : public ControlTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(SectionLocks, ListRequestsOpenWhatTheGridEdits)
{
    const LockCase& c = GetParam();
    for (qint32 listType : {3, 4, 2}) {
        SCOPED_TRACE(listType);
        std::shared_ptr<SectionControl> section;
        if (QString::fromLatin1(c.kind) == QLatin1String("loop"))
            section = std::make_shared<clsLoopContainer>();
        else
            section = std::make_shared<clsContainer>();
        section->setContainerId(QString::fromLatin1(c.containerId), true);
        section->setReplacesContainerId(QString::fromLatin1(c.replaces));
        section->getProperties(listType);
        section->getProperties(listType);
        const QStringList openToValue = split(c.openToValue);
        const QStringList openToExpression = split(c.openToExpression);
        for (const QString& id : allSectionIds) {
            auto p = propertyOf(*section, id);
            EXPECT_EQ(p->getIsLockedEdit(), !openToValue.contains(id)) << id.toStdString();
            EXPECT_EQ(p->getIsLockedExpression(), !openToExpression.contains(id)) << id.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sections, SectionLocks,
    ::testing::Values(LockCase{"static", "D1", "", "doublePrint mayGrowVertically height name posTop", "doublePrint visible"},
                      LockCase{"static", "", "", "doublePrint mayGrowVertically height name width", "doublePrint"},
                      LockCase{"static", "D1", "D5", "doublePrint mayGrowVertically height name posTop",
                               "doublePrint visible runtimeUse"},
                      LockCase{"loop", "D1", "", "doublePrint mayGrowVertically height posTop", "doublePrint visible"},
                      LockCase{"loop", "D1", "D5", "doublePrint mayGrowVertically height posTop",
                               "doublePrint visible runtimeUse"}));

TEST_F(ControlTest, OnlyAStaticSectionTakesAType)
{
    clsContainer section;
    EXPECT_FALSE(section.setType(2));
    EXPECT_EQ(section.getType(), 2);
    EXPECT_EQ(section.getControlFullTypeAsString(), QStringLiteral("Static Section"));
    EXPECT_FALSE(section.setType(77));
    EXPECT_EQ(section.getType(), 77);
    clsLoopContainer loop;
    EXPECT_FALSE(loop.setType(0));
    EXPECT_EQ(loop.getType(), 1);
}

// --- loop rows

class LoopRows : public ControlTest {
protected:
    // A row tree whose top control sits at that top with that height.
    static std::shared_ptr<clsTree> row(const Variant& top, float height = 1.0f)
    {
        auto control = std::make_shared<clsContainer>();
        control->setType(2);
        if (!top.isEmpty())
            control->getPosTop()->setValue(top, true);
        control->getHeight()->setValue(Variant(height), true);
        auto tree = std::make_shared<clsTree>();
        tree->addNode(control, QStringLiteral("D%1").arg(++s_ids), QString(), 0);
        return tree;
    }
    static float topOf(const std::shared_ptr<clsTree>& tree)
    {
        return std::dynamic_pointer_cast<IGeneralControl>(tree->getRootNode()->getData())
            ->getPosTop()
            ->getValue()
            .toSingle();
    }
    static std::shared_ptr<clsTree> rowAt(clsLoopContainer& loop, qint32 position)
    {
        return loop.getRows()->item(position);
    }
    static void expectRaised(const std::function<void()>& call, qint32 n, const char* source)
    {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.number, n);
            if (source) {
                EXPECT_EQ(e.source, QString::fromLatin1(source));
            }
        }
    }
    static inline int s_ids = 0;
};

TEST_F(LoopRows, EachRowIsPlacedUnderTheOneBefore)
{
    clsLoopContainer loop;
    EXPECT_EQ(loop.getRows()->getCount(), 0);
    auto first = row(Variant(qint32(5)), 2.0f);
    EXPECT_EQ(loop.addRow(first), 1);
    EXPECT_EQ(topOf(first), 5.0f);
    auto second = row(Variant(qint32(0)));
    EXPECT_EQ(loop.addRow(second), 2);
    EXPECT_EQ(topOf(second), 7.0f);
    auto third = row(Variant(qint32(2)));
    EXPECT_EQ(loop.addRow(third), 3);
    EXPECT_EQ(topOf(third), 10.0f);
    EXPECT_EQ(rowAt(loop, 3), third);
    EXPECT_EQ(loop.getRows()->item(QStringLiteral("2")), second);
}

TEST_F(LoopRows, ARowWhoseTopHasNoValueIsNotAdded)
{
    clsLoopContainer loop;
    loop.addRow(row(Variant(qint32(0))));
    expectRaised([&] { loop.addRow(row(Variant())); }, interfaceError(5003), nullptr);
    EXPECT_EQ(loop.getRows()->getCount(), 1);
    expectRaised([&] { loop.addRow(nullptr); }, VbError::ObjectVariableNotSet, "Designer.clsLoopContainer.addRow()");
    expectRaised([&] { loop.addRow(std::make_shared<clsTree>()); }, VbError::ObjectVariableNotSet,
                 "Designer.clsLoopContainer.addRow()");
    EXPECT_EQ(loop.getRows()->getCount(), 1);
}

TEST_F(LoopRows, RemovingARowInTheMiddleLeavesRoomForTheNext)
{
    clsLoopContainer loop;
    auto first = row(Variant(qint32(0)));
    auto second = row(Variant(qint32(0)));
    auto third = row(Variant(qint32(0)));
    loop.addRow(first);
    loop.addRow(second);
    loop.addRow(third);
    EXPECT_TRUE(loop.removeRow(2));
    EXPECT_EQ(rowAt(loop, 2), third);
    auto fourth = row(Variant(qint32(0)));
    EXPECT_EQ(loop.addRow(fourth), 3);
    EXPECT_EQ(rowAt(loop, 3), fourth);
    EXPECT_EQ(topOf(fourth), 3.0f);
    EXPECT_EQ(rowAt(loop, 2), third);
    expectRaised([&] { loop.removeRow(2); }, interfaceError(5702), "Designer.clsLoopContainer.removeRow()");
    expectRaised([&] { loop.removeRow(9); }, interfaceError(5702), "Designer.clsLoopContainer.removeRow()");
    expectRaised([&] { loop.removeRow(0); }, interfaceError(5702), "Designer.clsLoopContainer.removeRow()");
}

TEST_F(LoopRows, ARowTheListRefusesLeavesItsTopWhereItWas)
{
    clsLoopContainer loop;
    loop.addRow(row(Variant(qint32(0))));
    // Someone filled the list directly under the key the next row would take.
    loop.getRows()->add(row(Variant(qint32(0))), QStringLiteral("2"), false, false);
    auto refused = row(Variant(qint32(4)));
    expectRaised([&] { loop.addRow(refused); }, interfaceError(5700), "Designer.clsLoopContainer.addRow()");
    EXPECT_EQ(topOf(refused), 4.0f);
    EXPECT_EQ(loop.getRows()->getCount(), 2);
}

TEST_F(LoopRows, CopiesHaveNoRowsAndAnEndedSectionEmptiesItsList)
{
    auto loop = std::make_shared<clsLoopContainer>();
    place(*loop);
    loop->addRow(row(Variant(qint32(0))));
    auto copy = std::dynamic_pointer_cast<clsLoopContainer>(loop->generateCopy(-1));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getRows()->getCount(), 0);
    auto rows = loop->getRows();
    loop.reset();
    EXPECT_EQ(rows->getCount(), 0);
}

} // namespace
