#include "ErrorOf.h"
#include "NoBehaviourObject.h"
#include "Variant.h"
#include "clsUtilities.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
class Snapshot : public NoBehaviourObject {};

class UtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { clsUtilities::release(); }
    void TearDown() override { clsUtilities::release(); }
};
}

TEST_F(UtilitiesTest, ConversionsBetweenUnits)
{
    const auto u = clsUtilities::instance();
    u->setCharacterWidth(120);
    u->setCharacterHeight(240);
    struct Case {
        float value;
        qint32 from, to;
        bool horizontal, round;
        float expected;
    };
    const Case cases[] = {
        {1, 5, 1, false, false, 1440},
        {1, 7, 1, false, false, 567},
        {1440, 1, 5, false, false, 1},
        {1, 5, 7, false, false, float(1440.0 / 567.0)},
        {567, 1, 7, true, false, 1},
        {360, 1, 4, true, false, 3},
        {360, 1, 4, false, false, 1.5f},
        {360, 1, 4, false, true, 2},
        {3, 4, 1, false, false, 720},
        {3, 4, 1, true, false, 360},
        {2, 4, 5, true, false, float(240.0 / 1440.0)},
        {2.2f, 4, 4, true, true, 3},
        {2.2f, 4, 4, true, false, 2.2f},
        {2, 4, 4, true, true, 2},
        {-1.5f, 4, 4, true, true, -1},
        {10, 1, 2, false, false, 10},
        {10, 3, 1, false, false, 10},
        {10, 1, 0, false, false, 10},
        {10, 6, 4, true, true, 10}, // passed through, and already whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.from << "->" << c.to);
        EXPECT_FLOAT_EQ(u->convertValue(c.value, c.from, c.to, c.horizontal, c.round), c.expected);
    }
    const float down = u->convertValue(7, 4, 1, false, false);
    EXPECT_FLOAT_EQ(u->convertValue(down, 1, 4, false, false), 7);
}

TEST_F(UtilitiesTest, CharacterSizeZeroAndOverflow)
{
    const auto u = clsUtilities::instance();
    EXPECT_EQ(u->getCharacterHeight(), 0);
    u->setCharacterHeight(0);
    u->setCharacterHeight(-5);
    u->setCharacterHeight(std::nanf(""));
    EXPECT_EQ(u->getCharacterHeight(), 0);
    EXPECT_EQ(errorOf([&] { u->convertValue(100, 1, 4, false, false); }), 11);
    EXPECT_EQ(u->convertValue(100, 4, 1, false, false), 0); // from characters: 0
    EXPECT_EQ(errorOf([&] { u->convertValue(3e38f, 5, 1, false, false); }), 6);
    EXPECT_EQ(errorOf([&] { u->convertValue(3e10f, 4, 4, true, true); }), 6);
}

TEST_F(UtilitiesTest, FontSizesOfTheCodes)
{
    const auto u = clsUtilities::instance();
    EXPECT_EQ(u->getRealFontSize(0), 10);
    EXPECT_EQ(u->getRealFontSize(1), 20);
    EXPECT_EQ(u->getRealFontSize(2), 20);
    EXPECT_EQ(u->getRealFontSize(3), 0);
    EXPECT_EQ(errorOf([&] { u->getRealFontSize(4); }), 9);
    EXPECT_EQ(errorOf([&] { u->getRealFontSize(-1); }), 9);
    EXPECT_EQ(errorOf([&] { u->getRealFontSize(70000); }), 6);
}

TEST_F(UtilitiesTest, UniqueIdsShareOneCounter)
{
    const auto u = clsUtilities::instance();
    EXPECT_EQ(u->generateUniqueId(0), QStringLiteral("R1"));
    EXPECT_EQ(u->generateUniqueId(1), QStringLiteral("D2"));
    EXPECT_EQ(u->generateUniqueId(7), QStringLiteral("D3"));
    u->updateLastUniqueId(QStringLiteral("D45"));
    EXPECT_EQ(u->generateUniqueId(1), QStringLiteral("D46"));
    u->updateLastUniqueId(QStringLiteral("D7"));
    u->updateLastUniqueId(QStringLiteral("X012"));
    EXPECT_EQ(u->generateUniqueId(0), QStringLiteral("R47"));
    u->updateLastUniqueId(QStringLiteral("D100.5")); // half to even
    EXPECT_EQ(u->generateUniqueId(1), QStringLiteral("D101"));

    for (const char* bad : {"", "D", "Dx", "D40000"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(errorOf([&] { u->updateLastUniqueId(QString::fromLatin1(bad)); }), 0);
    }
    EXPECT_EQ(u->generateUniqueId(1), QStringLiteral("D102"));

    // The last id before the counter runs out, then overflow without a wrap.
    u->updateLastUniqueId(QStringLiteral("D32766"));
    EXPECT_EQ(u->generateUniqueId(1), QStringLiteral("D32767"));
    EXPECT_EQ(errorOf([&] { u->generateUniqueId(1); }), 6);
    EXPECT_EQ(errorOf([&] { u->generateUniqueId(0); }), 6);
}

// The digits of an id are read directly where they are plain; every other id by the variant's
// rules, so each gives the counter what the variant gives, or the same error.
TEST_F(UtilitiesTest, AnIdReadPushesTheCounterAsTheVariantReadsItsNumber)
{
    for (const char* id : {"D7", "D007", "D00000012", "D32767", "D32768", "D99999", "D 12", "D12 ", "D+12", "D-5",
                           "D&H1F", "D1e2", "D12.5", "D13.5", "D\u0663", "D\uff11\uff12", "D1,2", "D", "Dx"}) {
        const QString text = QString::fromUtf8(id);
        SCOPED_TRACE(text.toStdString());
        qint32 expected = 0;
        const qint32 expectedError = errorOf([&] { expected = qMax(0, qint32(Variant(text.mid(1)).toInteger())); });
        clsUtilities::release();
        const auto u = clsUtilities::instance();
        EXPECT_EQ(errorOf([&] { u->updateLastUniqueId(text); }), expectedError);
        if (expectedError != 0)
            continue;
        if (expected < INT16_MAX)
            EXPECT_EQ(u->generateUniqueId(1), QStringLiteral("D") + QString::number(expected + 1));
        else
            EXPECT_EQ(errorOf([&] { u->generateUniqueId(1); }), 6);
    }
}

TEST_F(UtilitiesTest, ReleaseStartsAFreshObject)
{
    auto u = clsUtilities::instance();
    u->generateUniqueId(1);
    u->setCharacterWidth(120);
    EXPECT_EQ(clsUtilities::instance(), u);
    clsUtilities::release();
    const auto fresh = clsUtilities::instance();
    EXPECT_NE(fresh, u);
    EXPECT_EQ(fresh->generateUniqueId(1), QStringLiteral("D1"));
    EXPECT_EQ(fresh->getCharacterWidth(), 0);
    EXPECT_EQ(fresh->getOldValues()->getCount(), 0);
    EXPECT_EQ(fresh->getOldValuesLines()->getCount(), 0);
}

TEST_F(UtilitiesTest, ReleaseEmptiesTheUndoCollectionsStillHeld)
{
    const auto snapshots = clsUtilities::instance()->getOldValues();
    const auto rows = clsUtilities::instance()->getOldValuesLines();
    const auto snapshot = std::make_shared<Snapshot>();
    snapshots->add(snapshot, QStringLiteral("D1"), false, false);
    rows->add(snapshot);
    clsUtilities::release();
    EXPECT_EQ(snapshots->getCount(), 0);
    EXPECT_EQ(rows->getCount(), 0);
    EXPECT_EQ(snapshot.use_count(), 1);
}

TEST(DataFieldNameRule, ValidAndInvalidNames)
{
    for (const char* good : {"Total", "a.b_c1", "Cliente.Nome", "A1_", "x", "a.b.c", "a._", "Z.9.y"})
        EXPECT_TRUE(clsUtilities::isDataFieldNameValid(QString::fromLatin1(good))) << good;
    for (const char* bad : {"", "1abc", "_a", ".a", "a.", "a..b", "a b", " a", "a\n", "a-b", "a.b.", "a.-"})
        EXPECT_FALSE(clsUtilities::isDataFieldNameValid(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(clsUtilities::isDataFieldNameValid(QStringLiteral("Preço")));
    EXPECT_FALSE(clsUtilities::isDataFieldNameValid(QStringLiteral("\u212Aelvin"))); // the Kelvin sign
}
