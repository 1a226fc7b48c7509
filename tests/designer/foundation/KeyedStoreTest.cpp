#include "FailingCopy.h"
#include "KeyedStore.h"

#include <gtest/gtest.h>

#include <map>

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

TEST(KeyedStore, KeysStayFoundThroughAddsAndRemovalsInAnyOrder)
{
    // Against a plain map, through growth, removals in scattered order, re-adds and the
    // compaction that positional access makes.
    KeyedStore<int> s;
    std::map<QString, int> expected;
    quint32 random = 12345;
    const auto next = [&random] { return (random = random * 1103515245u + 12345u) >> 8; };
    for (int round = 0; round < 4000; ++round) {
        const QString key = QStringLiteral("Key%1").arg(next() % 700);
        const QString lower = key.toLower();
        const bool present = expected.count(lower) > 0;
        if (next() % 5 < 3) {
            EXPECT_EQ(s.add(key, round), !present) << key.toStdString();
            if (!present)
                expected[lower] = round;
        } else {
            EXPECT_EQ(s.remove(key.toUpper()), present) << key.toStdString();
            expected.erase(lower);
        }
        ASSERT_EQ(s.count(), qsizetype(expected.size()));
        // Seldom, so that removals pile up between compactions.
        if (round % 512 == 511 && s.count() > 0)
            ASSERT_NE(s.at(s.count()), nullptr);
    }
    for (int k = 0; k < 700; ++k) {
        const QString key = QStringLiteral("key%1").arg(k);
        const auto found = expected.find(key);
        if (found == expected.end()) {
            EXPECT_EQ(s.find(key), nullptr) << k;
            EXPECT_EQ(s.positionOf(key), 0) << k;
        } else {
            ASSERT_NE(s.find(key), nullptr) << k;
            EXPECT_EQ(*s.find(key), found->second) << k;
            EXPECT_EQ(*s.at(s.positionOf(key)), found->second) << k;
        }
    }
    // Positions follow insertion: the values were the rounds of their adds.
    for (qsizetype p = 2; p <= s.count(); ++p)
        EXPECT_LT(*s.at(p - 1), *s.at(p));
}
