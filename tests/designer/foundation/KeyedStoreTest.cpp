#include "FailingCopy.h"
#include "KeyedStore.h"

#include <gtest/gtest.h>

TEST(KeyedStore, KeysIgnoreCaseAndPositionsFollowInsertion)
{
    KeyedStore<int> s;
    EXPECT_TRUE(s.add(QStringLiteral("Total"), 1));
    EXPECT_TRUE(s.add(QStringLiteral("price"), 2));
    EXPECT_FALSE(s.add(QStringLiteral("TOTAL"), 3));
    EXPECT_EQ(s.count(), 2);
    EXPECT_EQ(s.value(QStringLiteral("tOtAl")), 1);
    EXPECT_EQ(*s.at(2), 2);
    EXPECT_EQ(s.keyAt(1), QStringLiteral("Total"));
    EXPECT_EQ(s.at(3), nullptr);
    EXPECT_EQ(s.at(0), nullptr);
    EXPECT_EQ(s.value(QStringLiteral("absent")), 0);
}

TEST(KeyedStore, RemovalKeepsTheOrderOfTheRest)
{
    KeyedStore<int> s;
    for (int i = 0; i < 100; ++i)
        s.add(QStringLiteral("k%1").arg(i), i);
    for (int i = 0; i < 100; i += 2)
        EXPECT_TRUE(s.remove(QStringLiteral("K%1").arg(i)));
    EXPECT_FALSE(s.remove(QStringLiteral("k0")));
    ASSERT_EQ(s.count(), 50);
    for (int p = 1; p <= 50; ++p)
        EXPECT_EQ(*s.at(p), 2 * p - 1);
    EXPECT_EQ(s.positionOf(QStringLiteral("k99")), 50);
    EXPECT_TRUE(s.add(QStringLiteral("k0"), 7));
    EXPECT_EQ(*s.at(51), 7);
}

TEST(KeyedStore, LettersOutsideAsciiFindTheirOtherCase)
{
    KeyedStore<int> s;
    EXPECT_TRUE(s.add(QString::fromUtf8("ΣΑΣ"), 1));
    EXPECT_TRUE(s.add(QString::fromUtf8("Ärger"), 2));
    EXPECT_TRUE(s.add(QString::fromUtf8("\U00010400x"), 3)); // outside the basic plane
    EXPECT_EQ(s.value(QString::fromUtf8("σας")), 1);
    EXPECT_EQ(s.value(QString::fromUtf8("äRGER")), 2);
    EXPECT_EQ(s.value(QString::fromUtf8("\U00010428X")), 3);
    EXPECT_FALSE(s.add(QString::fromUtf8("ärger"), 4));
    EXPECT_EQ(s.value(QString::fromUtf8("Arger")), 0);
}

TEST(KeyedStore, AnAddThatFailsLeavesNoKeyBehind)
{
    KeyedStore<FailingCopy> s;
    EXPECT_TRUE(s.add(QStringLiteral("a"), FailingCopy(1)));
    FailingCopy::failNext = true;
    EXPECT_THROW(s.add(QStringLiteral("b"), FailingCopy(2)), std::bad_alloc);
    EXPECT_FALSE(s.contains(QStringLiteral("b")));
    EXPECT_EQ(s.find(QStringLiteral("b")), nullptr);
    EXPECT_EQ(s.count(), 1);
    EXPECT_TRUE(s.add(QStringLiteral("B"), FailingCopy(3)));
    ASSERT_NE(s.find(QStringLiteral("b")), nullptr);
    EXPECT_EQ(s.find(QStringLiteral("b"))->n, 3);
    EXPECT_EQ(s.at(2)->n, 3);
}
