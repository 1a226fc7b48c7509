#include "RegionalSettings.h"
#include "clsEventProperty.h"
#include "clsPropertyBoolean.h"
#include "clsPropertyInteger.h"
#include "clsPropertyLong.h"
#include "clsPropertySingle.h"
#include "clsPropertyString.h"
#include "clsPropertyVariant.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {
using Maker = std::function<std::shared_ptr<PropertyBase>()>;

template <class T>
Maker maker()
{
    return [] { return std::make_shared<T>(); };
}

struct Kind {
    const char* name;
    Maker make;
    qint32 valueType;
    qint32 editorType;
    bool raisesWithoutValue;
    const char* classId;
};

const Kind kinds[] = {
    {"clsPropertyBoolean", maker<clsPropertyBoolean>(), 11, 5, false, "11"},
    {"clsPropertyString", maker<clsPropertyString>(), 8, 1, false, ""},
    {"clsPropertyInteger", maker<clsPropertyInteger>(), 2, 1, true, ""},
    {"clsPropertyLong", maker<clsPropertyLong>(), 3, 1, true, ""},
    {"clsPropertySingle", maker<clsPropertySingle>(), 4, 1, true, ""},
    {"clsPropertyVariant", maker<clsPropertyVariant>(), 12, 1, true, ""},
};

RegionalSettings decimalComma()
{
    RegionalSettings s = RegionalSettings::english();
    s.decimalSeparator = QStringLiteral(",");
    s.thousandsSeparator = QStringLiteral(".");
    return s;
}
}

TEST(Property, FreshObjectsOfEveryClass)
{
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const auto p = k.make();
        EXPECT_EQ(p->getValueState(), 2);
        EXPECT_EQ(p->getPropertyValueType(), k.valueType);
        EXPECT_EQ(p->getPropertyEditorType(), k.editorType);
        EXPECT_EQ(p->getClassIdAsString(), QString::fromLatin1(k.classId));
        EXPECT_EQ(p->generateCopy(-1), nullptr);
        EXPECT_TRUE(p->getId().isEmpty());
        EXPECT_FALSE(p->getIsLocked());
        if (k.raisesWithoutValue) {
            try {
                p->getValue();
                ADD_FAILURE() << "no error";
            } catch (const RaisedError& e) {
                EXPECT_EQ(e.number, interfaceError(5003));
                EXPECT_EQ(e.source, QStringLiteral("Designer.%1.getValue()").arg(QLatin1String(k.name)));
                EXPECT_TRUE(e.description.isEmpty());
            }
        } else {
            EXPECT_NO_THROW(p->getValue());
        }
    }
    EXPECT_TRUE(clsPropertyBoolean().getValue().identical(Variant(false)));
    EXPECT_TRUE(clsPropertyString().getValue().identical(Variant(QString())));
}

TEST(Property, ConversionsOfSetValue)
{
    struct Case {
        Maker make;
        Variant input;
        bool taken;
        Variant stored; // when taken
    };
    const Case cases[] = {
        {maker<clsPropertyLong>(), Variant("12"), true, Variant(qint32(12))},
        {maker<clsPropertyLong>(), Variant(2.5), true, Variant(qint32(2))},
        {maker<clsPropertyLong>(), Variant(3.5), true, Variant(qint32(4))},
        {maker<clsPropertyLong>(), Variant(-2.5), true, Variant(qint32(-2))},
        {maker<clsPropertyLong>(), Variant(true), true, Variant(qint32(-1))},
        {maker<clsPropertyLong>(), Variant("abc"), false, {}},
        {maker<clsPropertyLong>(), Variant(""), false, {}},
        {maker<clsPropertyLong>(), Variant(3e9), false, {}},
        {maker<clsPropertyInteger>(), Variant(qint32(40000)), false, {}},
        {maker<clsPropertyInteger>(), Variant("-7"), true, Variant(qint16(-7))},
        {maker<clsPropertySingle>(), Variant("12.5"), true, Variant(12.5f)},
        {maker<clsPropertySingle>(), Variant("abc"), true, Variant(0.0f)},
        {maker<clsPropertySingle>(), Variant("7 5x"), true, Variant(75.0f)},
        {maker<clsPropertySingle>(), Variant(""), true, Variant(0.0f)},
        {maker<clsPropertySingle>(), Variant("&H10"), true, Variant(16.0f)},
        {maker<clsPropertySingle>(), Variant("1E39"), false, {}},
        {maker<clsPropertySingle>(), Variant(1e39), false, {}},
        {maker<clsPropertySingle>(), Variant(qint32(3)), true, Variant(3.0f)},
        {maker<clsPropertySingle>(), Variant(true), true, Variant(0.0f)}, // read from its text "True"
        {maker<clsPropertyBoolean>(), Variant("true"), true, Variant(true)},
        {maker<clsPropertyBoolean>(), Variant(qint32(2)), true, Variant(true)},
        {maker<clsPropertyBoolean>(), Variant("0"), true, Variant(false)},
        {maker<clsPropertyBoolean>(), Variant("yes"), false, {}},
        {maker<clsPropertyString>(), Variant(""), true, Variant(QString())},
        {maker<clsPropertyString>(), Variant(true), true, Variant("True")},
        {maker<clsPropertyString>(), Variant(qint32(42)), true, Variant("42")},
        {maker<clsPropertyVariant>(), Variant(2.5), true, Variant(2.5)},
        {maker<clsPropertyVariant>(), Variant("x"), true, Variant("x")},
    };
    ScopedRegionalSettings english(RegionalSettings::english());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.debugText().toStdString());
        const auto p = c.make();
        EXPECT_EQ(p->setValue(c.input, true), c.taken);
        EXPECT_EQ(p->getValueState(), c.taken ? 0 : 2);
        if (c.taken) {
            EXPECT_TRUE(p->getValue().identical(c.stored)) << p->getValue().debugText().toStdString();
        }
    }
}

TEST(Property, NumbersReachASingleDirectlyUnderADecimalComma)
{
    ScopedRegionalSettings comma(decimalComma());
    clsPropertySingle p;
    EXPECT_TRUE(p.setValue(Variant(12.5), true));
    EXPECT_TRUE(p.getValue().identical(Variant(12.5f)));
    EXPECT_TRUE(p.setValue(Variant("12,5"), true)); // a text is read up to its first misfit
    EXPECT_TRUE(p.getValue().identical(Variant(12.0f)));

    clsPropertyLong l;
    EXPECT_TRUE(l.setValue(Variant("12,5"), true)); // the regional reading, then half to even
    EXPECT_TRUE(l.getValue().identical(Variant(qint32(12))));
}

TEST(Property, ValueStateAcrossRefusalsAndTheGridsKeepFlag)
{
    clsPropertyLong p;
    ASSERT_TRUE(p.setValue(Variant("12"), true));
    EXPECT_FALSE(p.setValue(Variant("abc"), false)); // the grid: nothing changes
    EXPECT_EQ(p.getValueState(), 0);
    EXPECT_FALSE(p.setValue(Variant(), false));
    EXPECT_EQ(p.getValueState(), 0);
    EXPECT_FALSE(p.setValue(Variant("abc"), true));
    EXPECT_EQ(p.getValueState(), 2);
    EXPECT_THROW(p.getValue(), RaisedError);
    EXPECT_TRUE(p.setValueState(0)); // the old value is still there
    EXPECT_TRUE(p.getValue().identical(Variant(qint32(12))));
    EXPECT_FALSE(p.setValue(Variant::null(), true));
    EXPECT_EQ(p.getValueState(), 2);
    EXPECT_TRUE(p.setValueState(7));
    EXPECT_EQ(p.getValueState(), 7);
}

namespace {
// A property whose own dispatch refuses every change, as a vetoing listener would.
class RefusingLong : public clsPropertyLong {
public:
    void dispatchEvent(const std::shared_ptr<IEvent>& event) override
    {
        seenSource = event->getSource();
        std::static_pointer_cast<clsEventProperty>(event)->setAcceptNewValue(false);
    }
    std::shared_ptr<IObject> seenSource;
};
}

TEST(Property, ARefusedChangeKeepsTheOldValue)
{
    const auto p = std::make_shared<RefusingLong>();
    p->setValueState(0);
    EXPECT_FALSE(p->setValue(Variant("5"), false));
    EXPECT_EQ(p->getValueState(), 0);
    EXPECT_TRUE(p->getValue().identical(Variant(qint32(0))));
    EXPECT_EQ(p->seenSource.get(), static_cast<IObject*>(p.get()));
    EXPECT_FALSE(p->setValue(Variant("5"), true));
    EXPECT_EQ(p->getValueState(), 2);
    p->seenSource.reset();
}

TEST(Property, TextsAndLocks)
{
    clsPropertyString p;
    EXPECT_TRUE(p.setId(QStringLiteral(" posTop ")));
    EXPECT_EQ(p.getId(), QStringLiteral("posTop"));
    EXPECT_FALSE(p.setId(QStringLiteral("  ")));
    EXPECT_EQ(p.getId(), QStringLiteral("posTop"));
    EXPECT_TRUE(p.setId(QStringLiteral("\tx\t"))); // only spaces are trimmed
    EXPECT_EQ(p.getId(), QStringLiteral("\tx\t"));
    EXPECT_TRUE(p.setExpressionId(QStringLiteral(" ")));
    EXPECT_TRUE(p.getExpressionId().isEmpty());
    EXPECT_TRUE(p.setIdToDisplay(QStringLiteral(" Topo ")));
    EXPECT_EQ(p.getIdToDisplay(), QStringLiteral(" Topo "));

    p.setIsLocked(true);
    EXPECT_TRUE(p.getIsLockedEdit());
    EXPECT_TRUE(p.getIsLockedExpression());
    EXPECT_TRUE(p.getIsLocked());
    p.setIsLockedEdit(false);
    EXPECT_FALSE(p.getIsLocked());
    EXPECT_TRUE(p.getIsLockedExpression());

    p.setReplaceSpecialChars(true);
    EXPECT_FALSE(p.getReplaceSpecialChars());
    p.setPropertyEditorType(99);
    EXPECT_EQ(p.getPropertyEditorType(), 99);
}

// Copies share their id and caption until one sets another: neither sees the other's, and
// a null caption stays apart from an empty one.
TEST(Property, CopiesKeepTheirOwnIdAndCaption)
{
    clsPropertyString original;
    EXPECT_TRUE(original.getId().isNull());
    EXPECT_TRUE(original.getIdToDisplay().isNull());
    original.setIdToDisplay(QString());
    EXPECT_TRUE(original.getIdToDisplay().isNull());
    original.setIdToDisplay(QStringLiteral(""));
    EXPECT_FALSE(original.getIdToDisplay().isNull());
    original.setId(QStringLiteral("name"));
    original.setIdToDisplay(QStringLiteral("Nome"));

    clsPropertyString copy = original;
    EXPECT_TRUE(copy.setId(QStringLiteral("other")));
    EXPECT_EQ(original.getId(), QStringLiteral("name"));
    EXPECT_EQ(copy.getIdToDisplay(), QStringLiteral("Nome"));
    original.setIdToDisplay(QString());
    EXPECT_TRUE(original.getIdToDisplay().isNull());
    EXPECT_EQ(copy.getIdToDisplay(), QStringLiteral("Nome"));
    EXPECT_EQ(copy.getId(), QStringLiteral("other"));
    EXPECT_FALSE(copy.setId(QStringLiteral(" ")));
    EXPECT_EQ(copy.getId(), QStringLiteral("other"));
}

// The editor kind is the class's until set, and a copy that sets its own, also from names
// a class lent to all its controls, leaves the others' as they were.
TEST(Property, CopiesKeepTheirOwnEditorKind)
{
    EXPECT_EQ(clsPropertyBoolean().getPropertyEditorType(), 5);
    EXPECT_EQ(clsPropertyVariant().getPropertyEditorType(), 1);
    clsPropertyString fresh;
    fresh.setPropertyEditorType(3);
    EXPECT_EQ(fresh.getPropertyEditorType(), 3);
    EXPECT_TRUE(fresh.getId().isNull());
    EXPECT_TRUE(fresh.getExpressionId().isNull());

    for (const bool lent : {false, true}) {
        clsPropertyLong original;
        original.setId(QStringLiteral("fontColor"));
        original.setPropertyEditorType(2);
        if (lent)
            original.lendNames();
        clsPropertyLong copy = original;
        clsPropertyLong other = original;
        EXPECT_EQ(copy.getPropertyEditorType(), 2);
        copy.setPropertyEditorType(7);
        EXPECT_EQ(copy.getPropertyEditorType(), 7);
        EXPECT_EQ(copy.getId(), QStringLiteral("fontColor"));
        EXPECT_EQ(other.getPropertyEditorType(), 2);
        EXPECT_EQ(original.getPropertyEditorType(), 2);
    }
}

// The expression id is shared by copies as the id is, and keeps a null text apart from an
// empty one through every change.
TEST(Property, CopiesKeepTheirOwnExpressionIdNullOrEmpty)
{
    clsPropertyLong original;
    EXPECT_TRUE(original.getExpressionId().isNull());
    original.setExpressionId(QStringLiteral(" D4 "));
    clsPropertyLong copy = original;
    EXPECT_EQ(copy.getExpressionId(), QStringLiteral("D4"));
    const struct {
        QString given;
        bool isNull;
    } changes[] = {{QStringLiteral(""), false}, {QString(), true}, {QStringLiteral("D7"), false},
                   {QStringLiteral("  "), false}, {QStringLiteral("D7"), false}, {QString(), true}};
    for (const auto& change : changes) {
        const QString expected = change.given.trimmed();
        copy.setExpressionId(change.given);
        EXPECT_EQ(copy.getExpressionId(), expected) << change.given.toStdString();
        EXPECT_EQ(copy.getExpressionId().isNull(), change.isNull) << change.given.toStdString();
        EXPECT_EQ(copy.expressionId(), copy.getExpressionId());
        EXPECT_EQ(copy.expressionId().isNull(), change.isNull);
        EXPECT_EQ(original.getExpressionId(), QStringLiteral("D4"));
    }
}

// A control loads a saved property in one call: the state after it is what the three setters
// leave, the id handed in the storage the property holds it in too.
// A control loads a saved property in one call: the state after it is what the three setters
// leave; no id (nullptr) stands for the id the property holds.
TEST(Property, LoadIsTheThreeSetters)
{
    const QString held = QStringLiteral("posTop");
    struct Case {
        Maker make;
        QString expressionId;
        std::optional<QString> id; // none: the held one, not handed
        Variant value;
    };
    const Case cases[] = {
        {maker<clsPropertySingle>(), QString(), std::nullopt, Variant("12")},
        {maker<clsPropertySingle>(), QStringLiteral(" D4 "), QStringLiteral("posTop"), Variant("x")},
        {maker<clsPropertySingle>(), QStringLiteral(""), QStringLiteral(" posLeft "), Variant("1E39")},
        {maker<clsPropertySingle>(), QString(), QStringLiteral("  "), Variant("3")},
        {maker<clsPropertySingle>(), QString(), QString(), Variant()},
        {maker<clsPropertyBoolean>(), QString(), std::nullopt, Variant("False")},
        {maker<clsPropertyBoolean>(), QString(), held, Variant("yes")},
        {maker<clsPropertyLong>(), QStringLiteral("D1"), std::nullopt, Variant("-7")},
        {maker<clsPropertyLong>(), QString(), held, Variant::null()},
        {maker<clsPropertyString>(), QString(), std::nullopt, Variant("t1 D5")},
        {maker<clsPropertyVariant>(), QString(), held, Variant("0")},
    };
    ScopedRegionalSettings english(RegionalSettings::english());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.debugText().toStdString() + " " + c.id.value_or(QStringLiteral("(held)")).toStdString());
        const auto loaded = c.make();
        const auto set = c.make();
        for (const auto& p : {loaded, set}) {
            p->setId(held);
            p->setValue(Variant(qint32(1)), true);
            p->watch();
        }
        const quint64 before = PropertyBase::watchedSets();
        const bool answer = loaded->load(c.expressionId, c.id ? &*c.id : nullptr, c.value);
        EXPECT_EQ(PropertyBase::watchedSets(), before + 1);
        const bool expressionTaken = set->setExpressionId(c.expressionId);
        const bool idTaken = set->setId(c.id.value_or(held));
        const bool valueTaken = set->setValue(c.value, true);
        EXPECT_EQ(answer, expressionTaken && idTaken && valueTaken);
        EXPECT_EQ(loaded->getExpressionId(), set->getExpressionId());
        EXPECT_EQ(loaded->getExpressionId().isNull(), set->getExpressionId().isNull());
        EXPECT_EQ(loaded->getId(), set->getId());
        EXPECT_EQ(loaded->getValueState(), set->getValueState());
        if (set->getValueState() == PropertyBase::StateHasValue) {
            EXPECT_TRUE(loaded->getValue().identical(set->getValue())) << loaded->getValue().debugText().toStdString();
        }
    }
}

// Loads of one value share its conversion: a property of the type it was converted to takes
// it, one of another type converts anew, and each ends as a load of its own would.
TEST(Property, LoadsOfOneValueShareItsConversion)
{
    const Maker sequence[] = {maker<clsPropertySingle>(), maker<clsPropertySingle>(), maker<clsPropertyLong>(),
                              maker<clsPropertyLong>(),   maker<clsPropertyString>(), maker<clsPropertyBoolean>(),
                              maker<clsPropertySingle>()};
    ScopedRegionalSettings english(RegionalSettings::english());
    for (const Variant& value : {Variant("12.5"), Variant("-3"), Variant("x"), Variant("1E39"), Variant("True")}) {
        SCOPED_TRACE(value.debugText().toStdString());
        PropertyBase::Converted converted;
        for (const Maker& make : sequence) {
            const auto shared = make();
            const auto alone = make();
            const QString expressionId = QStringLiteral(" D4 ");
            EXPECT_EQ(shared->load(expressionId, nullptr, value, converted), alone->load(expressionId, nullptr, value));
            EXPECT_EQ(shared->getExpressionId(), alone->getExpressionId());
            EXPECT_EQ(shared->getValueState(), alone->getValueState());
            if (alone->getValueState() == PropertyBase::StateHasValue) {
                EXPECT_TRUE(shared->getValue().identical(alone->getValue())) << shared->getValue().debugText().toStdString();
            }
        }
    }
}

// A shared conversion taken without an expression ends as a load of its own too, whatever
// the property held before: an expression id, its own id, a watch that counts the set.
TEST(Property, ALoadOfAConvertedValueWithoutExpressionEndsAsALoadOfItsOwn)
{
    struct Before {
        const char* name;
        std::function<void(PropertyBase&)> apply;
    };
    const Before befores[] = {
        {"new", [](PropertyBase&) {}},
        {"driven", [](PropertyBase& p) { p.setExpressionId(QStringLiteral("D4")); }},
        {"named", [](PropertyBase& p) { p.setId(QStringLiteral("posLeft")); }},
        {"watched", [](PropertyBase& p) { p.watch(); }},
    };
    const Maker makers[] = {maker<clsPropertySingle>(), maker<clsPropertyLong>(), maker<clsPropertyString>(),
                            maker<clsPropertyBoolean>(), maker<clsPropertyVariant>()};
    ScopedRegionalSettings english(RegionalSettings::english());
    for (const Variant& value : {Variant("12"), Variant("True"), Variant("x")}) {
        for (const Maker& make : makers) {
            PropertyBase::Converted converted;
            make()->load(QStringLiteral(""), nullptr, value, converted);
            for (const Before& before : befores) {
                SCOPED_TRACE(value.debugText().toStdString() + " " + before.name);
                const auto shared = make();
                const auto alone = make();
                before.apply(*shared);
                before.apply(*alone);
                for (const QString& expressionId : {QStringLiteral(""), QString()}) {
                    const quint64 start = PropertyBase::watchedSets();
                    const bool sharedAnswer = shared->load(expressionId, nullptr, value, converted);
                    const quint64 sharedSets = PropertyBase::watchedSets() - start;
                    EXPECT_EQ(sharedAnswer, alone->load(expressionId, nullptr, value));
                    EXPECT_EQ(sharedSets, PropertyBase::watchedSets() - start - sharedSets);
                    EXPECT_EQ(shared->getExpressionId(), alone->getExpressionId());
                    EXPECT_EQ(shared->getExpressionId().isNull(), alone->getExpressionId().isNull());
                    EXPECT_EQ(shared->getId(), alone->getId());
                    EXPECT_EQ(shared->getValueState(), alone->getValueState());
                    if (alone->getValueState() == PropertyBase::StateHasValue) {
                        EXPECT_TRUE(shared->getValue().identical(alone->getValue()))
                            << shared->getValue().debugText().toStdString();
                    }
                }
            }
        }
    }
}

// A cache of watched values is told of every set, a refused one too; unwatched sets pass
// unseen.
TEST(PropertyWatch, EverySetOfAWatchedPropertyIsCounted)
{
    auto watched = std::make_shared<clsPropertySingle>();
    auto unwatched = std::make_shared<clsPropertySingle>();
    watched->watch();
    const quint64 start = PropertyBase::watchedSets();
    unwatched->setValue(Variant(1.0f), true);
    unwatched->setValueState(PropertyBase::StateNoValue);
    EXPECT_EQ(PropertyBase::watchedSets(), start);
    watched->setValue(Variant(1.0f), true);
    EXPECT_EQ(PropertyBase::watchedSets(), start + 1);
    EXPECT_FALSE(watched->setValue(Variant(), true));
    EXPECT_EQ(PropertyBase::watchedSets(), start + 2);
    watched->setValueState(PropertyBase::StateNoValue);
    EXPECT_EQ(PropertyBase::watchedSets(), start + 3);
}
