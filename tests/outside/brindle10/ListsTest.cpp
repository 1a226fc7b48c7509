#include "ErrorOf.h"
#include "FailingCopy.h"
#include "NoBehaviourObject.h"
#include "clsArrayBoolean.h"
#include "clsArrayDouble.h"
#include "clsArrayInteger.h"
#include "clsArraySingle.h"
#include "clsConstants.h"
#include "clsErrorHolder.h"
#include "clsKeyValueList.h"
#include "clsKeyedCollection.h"
#include "clsObjectList.h"
#include "clsStringList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
class Thing : public NoBehaviourObject {
public:
    QString getClassIdAsString() override { return QStringLiteral("thing"); }
};
}

TEST(Lists, ZeroBasedIndicesAndTheirBounds)
{
    clsStringList s;
    EXPECT_TRUE(s.add(QStringLiteral("a")));
    s.add(QStringLiteral("b"));
    EXPECT_EQ(s.getCount(), 2);
    EXPECT_EQ(s.item(1), QStringLiteral("b"));
    EXPECT_EQ(errorOf([&] { s.item(2); }), 9);
    EXPECT_EQ(errorOf([&] { s.item(-1); }), 9);
    s.clear();
    EXPECT_EQ(s.getCount(), 0);

    clsObjectList o;
    const auto a = std::make_shared<Thing>(), b = std::make_shared<Thing>();
    o.add(a);
    o.add(nullptr);
    o.setItem(1, b);
    EXPECT_EQ(o.item(0), a);
    EXPECT_EQ(o.item(1), b);
    EXPECT_EQ(errorOf([&] { o.setItem(2, a); }), 9);
    o.removeAll();
    EXPECT_EQ(o.getCount(), 0);
}

TEST(Lists, AStringListEmptiedAndFilledAgainHoldsOnlyTheNewTexts)
{
    clsStringList s;
    for (const char* text : {"a", "b", "c"})
        s.add(QString::fromLatin1(text));
    EXPECT_EQ(s.item(0), QStringLiteral("a"));
    EXPECT_EQ(s.item(2), QStringLiteral("c"));
    s.clear();
    EXPECT_EQ(errorOf([&] { s.item(0); }), 9);
    s.add(QStringLiteral("d"));
    s.add(QStringLiteral("e"));
    EXPECT_EQ(s.getCount(), 2);
    EXPECT_EQ(s.item(0), QStringLiteral("d"));
    EXPECT_EQ(s.item(1), QStringLiteral("e"));
    EXPECT_EQ(errorOf([&] { s.item(2); }), 9);
}

TEST(KeyValueList, RepeatedKeysAreFoundInTurn)
{
    clsKeyValueList l;
    l.add(QStringLiteral("D1"), QStringLiteral("e1"));
    l.add(QStringLiteral("D2"), QStringLiteral("e2"));
    l.add(QStringLiteral("d1"), QStringLiteral("e3"));
    EXPECT_EQ(l.keyAt(2), QStringLiteral("d1"));
    EXPECT_EQ(l.valueAt(1), QStringLiteral("e2"));
    EXPECT_EQ(errorOf([&] { l.keyAt(3); }), 9);

    bool found = false;
    EXPECT_EQ(l.findNext(QStringLiteral("D1"), found), QStringLiteral("e1"));
    EXPECT_TRUE(found);
    EXPECT_EQ(l.findNext(QStringLiteral("D1"), found), QStringLiteral("e3"));
    EXPECT_TRUE(found);
    EXPECT_EQ(l.findNext(QStringLiteral("D1"), found), QString());
    EXPECT_FALSE(found);
    // Another key, or a reset, starts from the first pair.
    EXPECT_EQ(l.findNext(QStringLiteral("D1"), found), QStringLiteral("e1"));
    EXPECT_EQ(l.findNext(QStringLiteral("D2"), found), QStringLiteral("e2"));
    l.resetFind();
    EXPECT_EQ(l.findNext(QStringLiteral("D2"), found), QStringLiteral("e2"));
    EXPECT_FALSE((l.findNext(QStringLiteral("none"), found), found));
}

TEST(KeyValueList, SortByValueIgnoresCaseAndIsStable)
{
    clsKeyValueList l;
    for (const char* v : {"total", "Cliente.Nome", "b", "B", "a"})
        l.add(QString::fromLatin1(v), QString::fromLatin1(v));
    l.sortByValue();
    QStringList values;
    for (qint32 i = 0; i < l.getCount(); ++i)
        values << l.valueAt(i);
    EXPECT_EQ(values, (QStringList{"a", "b", "B", "Cliente.Nome", "total"}));
}

TEST(KeyedCollection, KeysMatchAsTheirCaseFoldsBeyondASCIIToo)
{
    // A key and another spelling of it: ASCII capitals, letters beyond ASCII, and folds
    // that are no simple lowering (the long s and the Kelvin sign), beside keys that differ.
    const std::pair<const char*, const char*> same[] = {{"D1002", "d1002"}, {"Ab.Cd_9", "aB.cD_9"}, {"\u00C4rger", "\u00E4RGER"},
                                                        {"Stra\u017Fe", "STRASE"}, {"\u212Aelvin", "kelvin"}};
    const std::pair<const char*, const char*> different[] = {{"D1002", "D1003"}, {"a", "a "}, {"\u00C4", "A"}};
    for (const auto& [key, other] : same) {
        clsKeyedCollection<QString> c;
        ASSERT_TRUE(c.add(QStringLiteral("first"), QString::fromUtf8(key)));
        EXPECT_FALSE(c.add(QStringLiteral("second"), QString::fromUtf8(other))) << key;
        EXPECT_EQ(c.item(QString::fromUtf8(other)), QStringLiteral("first")) << key;
        EXPECT_EQ(c.keyAt(1), QString::fromUtf8(key)) << "kept as given";
    }
    for (const auto& [key, other] : different) {
        clsKeyedCollection<QString> c;
        ASSERT_TRUE(c.add(QStringLiteral("first"), QString::fromUtf8(key)));
        EXPECT_TRUE(c.add(QStringLiteral("second"), QString::fromUtf8(other))) << key;
    }
}

TEST(KeyedCollection, PositionsKeysAndTheDuplicateFlags)
{
    clsKeyedCollection<QString> c;
    EXPECT_TRUE(c.add(QStringLiteral("one"), QStringLiteral("K1")));
    EXPECT_TRUE(c.add(QStringLiteral("two"), QStringLiteral("K2")));
    EXPECT_FALSE(c.add(QStringLiteral("x"), QStringLiteral("k1"))); // kept, refused
    EXPECT_EQ(c.item(QStringLiteral("K1")), QStringLiteral("one"));
    EXPECT_TRUE(c.add(QStringLiteral("y"), QStringLiteral("k1"), false, true)); // kept, accepted
    EXPECT_EQ(c.item(1), QStringLiteral("one"));
    EXPECT_TRUE(c.add(QStringLiteral("uno"), QStringLiteral("k1"), true, false)); // replaced in place
    EXPECT_EQ(c.item(1), QStringLiteral("uno"));
    EXPECT_EQ(c.keyAt(1), QStringLiteral("K1"));
    EXPECT_EQ(c.getCount(), 2);

    EXPECT_EQ(errorOf([&] { c.item(0); }), 9);
    EXPECT_EQ(errorOf([&] { c.item(3); }), 9);
    EXPECT_EQ(errorOf([&] { c.item(QStringLiteral("absent")); }), 5);
    EXPECT_EQ(errorOf([&] { c.setNewValueForItem(QStringLiteral("absent"), QString()); }), 5);

    c.setNewValueForItem(QStringLiteral("K2"), QStringLiteral("dos"));
    EXPECT_EQ(c.item(2), QStringLiteral("dos"));
    EXPECT_TRUE(c.remove(QStringLiteral("k1")));
    EXPECT_FALSE(c.remove(QStringLiteral("k1")));
    EXPECT_EQ(c.item(1), QStringLiteral("dos"));
    EXPECT_EQ(c.item(QStringLiteral("k2")), QStringLiteral("dos"));
    c.removeAll();
    EXPECT_EQ(c.getCount(), 0);
}

TEST(KeyedCollection, KeysAndPositionsHoldThroughAddsAndRemovalsInAnyOrder)
{
    // Against a plain list of the keys in insertion order, through growth and removals
    // in scattered order, each of which moves the positions after it.
    clsKeyedCollection<int> c;
    std::vector<QString> expected;
    quint32 random = 4321;
    const auto next = [&random] { return (random = random * 1103515245u + 12345u) >> 8; };
    const auto at = [&expected](const QString& key) {
        return std::find_if(expected.begin(), expected.end(),
                            [&](const QString& k) { return k.compare(key, Qt::CaseInsensitive) == 0; });
    };
    for (int round = 0; round < 3000; ++round) {
        const QString key = QStringLiteral("Key%1").arg(next() % 500);
        const auto found = at(key);
        if (next() % 5 < 3) {
            EXPECT_EQ(c.add(int(round), key.toUpper()), found == expected.end()) << key.toStdString();
            if (found == expected.end())
                expected.push_back(key.toUpper());
        } else {
            EXPECT_EQ(c.remove(key.toLower()), found != expected.end()) << key.toStdString();
            if (found != expected.end())
                expected.erase(found);
        }
        ASSERT_EQ(c.getCount(), qint32(expected.size()));
    }
    for (qint32 p = 1; p <= c.getCount(); ++p) {
        const QString& key = expected[size_t(p - 1)];
        EXPECT_EQ(c.keyAt(p), key);
        EXPECT_EQ(c.item(key), c.item(p)) << key.toStdString();
        if (p > 1)
            EXPECT_LT(c.item(p - 1), c.item(p));
    }
    for (int k = 0; k < 500; ++k)
        EXPECT_EQ(c.exists(QStringLiteral("key%1").arg(k)), at(QStringLiteral("key%1").arg(k)) != expected.end()) << k;
}

TEST(Arrays, RedimSizesZeroesAndBounds)
{
    clsArrayInteger i;
    EXPECT_EQ(i.getSize(), -1);
    EXPECT_EQ(errorOf([&] { i.getItem(0); }), 9);
    i.redim(2);
    EXPECT_EQ(i.getSize(), 2);
    i.setItem(2, 7);
    EXPECT_EQ(i.getItem(2), 7);
    EXPECT_EQ(errorOf([&] { i.setItem(3, 1); }), 9);
    i.redim(1); // a new size starts from zero again
    EXPECT_EQ(i.getItem(0), 0);

    clsArrayDouble copy; // a copy made from an unsized array stays unsized
    copy.redim(clsArrayDouble().getSize());
    EXPECT_EQ(copy.getSize(), -1);
    EXPECT_EQ(errorOf([&] { copy.redim(-2); }), 9);
    EXPECT_EQ(errorOf([&] { copy.redim(0x7FFFFFFF); }), 7);

    clsArrayBoolean b;
    b.redim(0);
    EXPECT_FALSE(b.getItem(0));
    clsArraySingle s;
    s.redim(3);
    s.setItem(3, 2.5f);
    EXPECT_EQ(s.getItem(3), 2.5f);
}

TEST(ErrorHolder, KeepsWhatWasSaved)
{
    clsErrorHolder h;
    h.save(RaisedError(interfaceError(5002), QStringLiteral("src"), QStringLiteral("desc")));
    EXPECT_EQ(h.getNumber(), interfaceError(5002));
    EXPECT_EQ(h.getSource(), QStringLiteral("src"));
    EXPECT_EQ(h.toError().description, QStringLiteral("desc"));
}

TEST(Constants, MembersAndList)
{
    const auto c = std::make_shared<clsConstants>();
    EXPECT_TRUE(c->invoke(QStringLiteral("color_red"), {}).identical(Variant(qint32(255))));
    EXPECT_TRUE(c->invoke(QStringLiteral("FONT_SIZE_BIG"), {}).identical(Variant(qint32(2))));
    const auto list = c->getConstantsList();
    ASSERT_EQ(list->getCount(), 6);
    EXPECT_EQ(list->keyAt(0), QStringLiteral("FONT_COURIER_NEW"));
    EXPECT_EQ(list->valueAt(0), QStringLiteral("Long"));
}

TEST(KeyedCollection, AnAddThatFailsLeavesNoKeyBehind)
{
    clsKeyedCollection<FailingCopy> c;
    EXPECT_TRUE(c.add(FailingCopy(1), QStringLiteral("a")));
    FailingCopy::failNext = true;
    EXPECT_THROW(c.add(FailingCopy(2), QStringLiteral("b")), std::bad_alloc);
    EXPECT_FALSE(c.exists(QStringLiteral("b")));
    EXPECT_EQ(c.getCount(), 1);
    EXPECT_TRUE(c.add(FailingCopy(3), QStringLiteral("B")));
    EXPECT_EQ(c.item(QStringLiteral("b")).n, 3);
    EXPECT_EQ(c.item(2).n, 3);
}
