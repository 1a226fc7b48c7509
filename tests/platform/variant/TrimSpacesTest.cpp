#include "TrimSpaces.h"

#include <gtest/gtest.h>

TEST(TrimSpaces, RemovesOnlyOuterSpaces)
{
    const struct {
        const char16_t* text;
        const char16_t* trimmed;
    } cases[] = {
        {u"", u""},
        {u"   ", u""},
        {u"  id  ", u"id"},
        {u"a b", u"a b"},
        {u"\tid ", u"\tid"},
        {u" id\n", u"id\n"},
        {u"\u00a0id", u"\u00a0id"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(trimSpaces(text), QString::fromUtf16(c.trimmed)) << text.toStdString();
    }
}

// Callers tell a missing text from an empty one: trimming keeps a null text null and makes
// a text of spaces only an empty one.
TEST(TrimSpaces, KeepsNullApartFromEmpty)
{
    EXPECT_TRUE(trimSpaces(QString()).isNull());
    EXPECT_FALSE(trimSpaces(QStringLiteral("  ")).isNull());
    EXPECT_FALSE(trimSpaces(QStringLiteral("")).isNull());
}
