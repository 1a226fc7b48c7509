#include "CommandLineText.h"

#include <gtest/gtest.h>

// Every argument comes back with its own bounds, and plain ones travel as they stand.
TEST(CommandLineText, EveryArgumentKeepsItsBoundsThroughTheOneText)
{
    struct Case {
        QStringList arguments;
        QString text;
    };
    const Case cases[] = {
        {{}, ""},
        {{"--store", "-x", "/y", "--help"}, "--store -x /y --help"},
        {{R"(C:\My Files\a.db)"}, R"("C:\My Files\a.db")"},
        {{"a", "", "b"}, R"(a "" b)"},
        {{R"(say "hi")"}, R"("say \"hi\"")"},
        {{R"(x"y)"}, R"("x\"y")"},
        {{R"(back\)"}, R"(back\)"},
        {{R"(two \\)"}, R"("two \\\\")"},
        {{R"(a\"b)"}, R"("a\\\"b")"},
        {{"tab\there", "new\nline"}, "\"tab\there\" \"new\nline\""},
        {{QString::fromUtf8("Loja Ção")}, QString::fromUtf8("\"Loja Ção\"")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLineText::join(c.arguments), c.text) << c.text.toStdString();
        EXPECT_EQ(CommandLineText::split(c.text), c.arguments) << c.text.toStdString();
    }
}

TEST(CommandLineText, ReadsTextsWrittenByHand)
{
    struct Case {
        QString text;
        QStringList arguments;
    };
    const Case cases[] = {
        {"   a    b  ", {"a", "b"}},
        {R"(pre"in side"post)", {"prein sidepost"}},
        {R"(\\server\share)", {R"(\\server\share)"}},
        {R"("open)", {"open"}},
        {R"(a\\\\"b c")", {R"(a\\b c)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLineText::split(c.text), c.arguments) << c.text.toStdString();
}
