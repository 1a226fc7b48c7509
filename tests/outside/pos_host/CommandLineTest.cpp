#include "TicketHostCommandLine.h"

#include <gtest/gtest.h>

namespace {

using Outcome = TicketHostCommandLine::Outcome;

TEST(TicketHostCommandLine, TakesATemplateOrTheSampleWithTheirOptions)
{
    TicketHostCommandLine line;
    ASSERT_EQ(line.parse({"ticket-host", "--new", "t.tpl", "--fields", "f.json", "--local-copy", "c.tpl", "--language", "pt"}),
              Outcome::Run);
    EXPECT_TRUE(line.options().isNew);
    EXPECT_FALSE(line.options().sample);
    EXPECT_EQ(line.options().templatePath, "t.tpl");
    EXPECT_EQ(line.options().fieldsPath, "f.json");
    EXPECT_EQ(line.options().localCopyPath, "c.tpl");
    EXPECT_EQ(line.options().languageId, "pt");

    ASSERT_EQ(line.parse({"ticket-host", "--sample"}), Outcome::Run);
    EXPECT_TRUE(line.options().sample);
    EXPECT_TRUE(line.options().templatePath.isEmpty());
    EXPECT_TRUE(line.options().languageId.isEmpty()) << "the locale decides";
}

TEST(TicketHostCommandLine, HelpAndVersionWinOverTheRest)
{
    TicketHostCommandLine line;
    EXPECT_EQ(line.parse({"ticket-host", "--help"}), Outcome::Help);
    EXPECT_EQ(line.parse({"ticket-host", "t.tpl", "-h"}), Outcome::Help);
    EXPECT_EQ(line.parse({"ticket-host", "--version"}), Outcome::Version);
    EXPECT_TRUE(line.helpText().contains("Exit codes:"));
}

TEST(TicketHostCommandLine, RefusesWhatItCannotDoAndSaysWhy)
{
    const struct {
        QStringList arguments;
        const char* why;
    } cases[] = {
        {{"ticket-host"}, "Name a template"},
        {{"ticket-host", "a.tpl", "b.tpl"}, "One template"},
        {{"ticket-host", "--sample", "a.tpl"}, "--sample takes no"},
        {{"ticket-host", "--sample", "--new"}, "--sample takes no"},
        {{"ticket-host", "--sample", "--fields", "f.json"}, "--sample takes no"},
        {{"ticket-host", "a.tpl", "--language", "fr"}, "Unknown language"},
        {{"ticket-host", "a.tpl", "--fields="}, "empty path"},
        {{"ticket-host", "a.tpl", "--fields"}, "Missing value"},
        {{"ticket-host", "a.tpl", "--colour"}, "Unknown option"},
    };
    for (const auto& c : cases) {
        TicketHostCommandLine line;
        EXPECT_EQ(line.parse(c.arguments), Outcome::Usage) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(line.errorText().contains(QString::fromUtf8(c.why))) << line.errorText().toStdString();
    }
}

} // namespace
