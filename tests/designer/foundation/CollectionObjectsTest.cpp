#include "clsCollectionObjects.h"

#include <gtest/gtest.h>

namespace {
class Item : public NoBehaviourObject {};
}

TEST(CollectionObjects, DuplicateKeyFlags)
{
    const auto first = std::make_shared<Item>(), second = std::make_shared<Item>(), other = std::make_shared<Item>();
    struct Case {
        bool override, ignore, answer;
        bool secondStored;
    };
    const Case cases[] = {
        {false, false, false, false},
        {true, false, true, true},
        {false, true, true, false},
        {true, true, true, false}, // keeping wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.override << c.ignore);
        clsCollectionObjects col;
        ASSERT_TRUE(col.add(first, QStringLiteral("D1"), false, false));
        ASSERT_TRUE(col.add(other, QStringLiteral("D2"), false, false));
        EXPECT_EQ(col.add(second, QStringLiteral("d1"), c.override, c.ignore), c.answer);
        EXPECT_EQ(col.getCount(), 2);
        EXPECT_EQ(col.item(QStringLiteral("D1")), c.secondStored ? second : first);
        // A replaced item moves to the end.
        EXPECT_EQ(col.item(2), c.secondStored ? second : other);
    }
}

TEST(CollectionObjects, AbsentEntriesAnswerNothing)
{
    clsCollectionObjects col;
    col.removeAll();
    const auto a = std::make_shared<Item>();
    col.add(a, QStringLiteral("Key"), false, false);
    EXPECT_EQ(col.item(QStringLiteral("KEY")), a);
    EXPECT_EQ(col.item(col.getCount()), a);
    EXPECT_EQ(col.item(0), nullptr);
    EXPECT_EQ(col.item(2), nullptr);
    EXPECT_EQ(col.item(QStringLiteral("none")), nullptr);
    EXPECT_FALSE(col.remove(QStringLiteral("none")));
    EXPECT_FALSE(col.remove(5));
    EXPECT_FALSE(col.setNewValueForItem(QStringLiteral("none"), a));
    EXPECT_EQ(col.getClassIdAsString(), QStringLiteral("21"));
    EXPECT_TRUE(col.remove(1));
    EXPECT_EQ(col.getCount(), 0);
}

TEST(CollectionObjects, SetNewValueForItemKeepsTheKey)
{
    clsCollectionObjects col;
    const auto a = std::make_shared<Item>(), b = std::make_shared<Item>(), c = std::make_shared<Item>();
    col.add(a, QStringLiteral("A"), false, false);
    col.add(b, QStringLiteral("B"), false, false);
    EXPECT_TRUE(col.setNewValueForItem(QStringLiteral("a"), c));
    EXPECT_EQ(col.getCount(), 2);
    EXPECT_EQ(col.item(QStringLiteral("A")), c);
    EXPECT_EQ(col.item(2), c);
    EXPECT_TRUE(col.setNewValueForItem(1, a)); // by position: the entry keeps its key
    EXPECT_EQ(col.item(QStringLiteral("B")), a);
}
