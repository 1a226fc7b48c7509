#include "ScriptTestSupport.h"

#include "ScriptFormat.h"

#include <QRandomGenerator>

namespace {

// Texts of random pieces from a fixed seed: each gives a value or a numbered raised error.
void expectValuesOrRaisedErrors(ScriptEngine& engine, const QStringList& pieces, quint32 seed)
{
    QRandomGenerator random(seed);
    int values = 0, errors = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        const int length = 1 + int(random.bounded(12));
        for (int k = 0; k < length; ++k)
            text += pieces[random.bounded(int(pieces.size()))];
        try {
            engine.evaluate(text);
            ++values;
        } catch (const RaisedError& e) {
            EXPECT_NE(e.number, 0) << text.toStdString();
            ++errors;
        }
    }
    EXPECT_GT(values, 100);
    EXPECT_GT(errors, 100);
}

// Token soup from a fixed seed: whatever a template file holds, the engine answers with a
// value or a raised error, under the sanitizers without a fault.
TEST_F(ScriptTest, RandomTextsGiveValuesOrRaisedErrors)
{
    auto fields = std::make_shared<TestFields>();
    fields->set(QStringLiteral("a"), Variant(2.5));
    engine.addObject(QStringLiteral("oDf"), fields, false);
    engine.addObject(QStringLiteral("lib"), std::make_shared<TestLibrary>(), true);
    const QStringList pieces = {
        QStringLiteral("1"), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("*"), QStringLiteral("/"),
        QStringLiteral("\\"), QStringLiteral("^"), QStringLiteral("&"), QStringLiteral("("), QStringLiteral(")"),
        QStringLiteral(","), QStringLiteral("."), QStringLiteral(" Mod "), QStringLiteral(" And "),
        QStringLiteral(" Not "), QStringLiteral(" Is "), QStringLiteral("="), QStringLiteral("<>"),
        QStringLiteral("Null"), QStringLiteral("Empty"), QStringLiteral("Nothing"), QStringLiteral("\"x\""),
        QStringLiteral("#1/2/2024#"), QStringLiteral("&HFFFF"), QStringLiteral("32767"), QStringLiteral("1E308"),
        QStringLiteral("oDf"), QStringLiteral(".item(\"a\")"), QStringLiteral(".getValue"), QStringLiteral("IIf_("),
        QStringLiteral("Left("), QStringLiteral("Mid("), QStringLiteral("Replace("), QStringLiteral("String("),
        QStringLiteral("DateAdd(\"d\","), QStringLiteral("CLng("), QStringLiteral("Hex("), QStringLiteral("Round("),
        QStringLiteral("InStrRev("), QStringLiteral("sum("), QStringLiteral("_\n"), QStringLiteral("\n"),
        QStringLiteral("\""), QStringLiteral("#"), QStringLiteral("x")};
    expectValuesOrRaisedErrors(engine, pieces, 20240315);
}

// The same for calls with positions left out, indices into arrays and the standard functions.
TEST_F(ScriptTest, RandomCallsAndIndicesGiveValuesOrRaisedErrors)
{
    const QStringList pieces = {
        QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("\"a,b\""), QStringLiteral("\",\""),
        QStringLiteral("Null"), QStringLiteral("Empty"), QStringLiteral("("), QStringLiteral(")"),
        QStringLiteral(","), QStringLiteral(")("), QStringLiteral(", ,"), QStringLiteral(" & "),
        QStringLiteral(" + "), QStringLiteral("Array("), QStringLiteral("Split("), QStringLiteral("Join("),
        QStringLiteral("Filter("), QStringLiteral("UBound("), QStringLiteral("LBound("), QStringLiteral("IsArray("),
        QStringLiteral("FormatCurrency("), QStringLiteral("FormatPercent("), QStringLiteral("MonthName("),
        QStringLiteral("WeekdayName("), QStringLiteral("RGB("), QStringLiteral("CByte("), QStringLiteral("CCur("),
        QStringLiteral("Rnd("), QStringLiteral("Timer"), QStringLiteral("Escape("), QStringLiteral("Unescape("),
        QStringLiteral("\"%u20\""), QStringLiteral("vbTrue"), QStringLiteral("vbUseDefault"), QStringLiteral("x")};
    expectValuesOrRaisedErrors(engine, pieces, 20261216);
}

TEST(ScriptFormat, RandomPatternsGiveTextsOrRaisedErrors)
{
    ScopedRegionalSettings english(RegionalSettings::english());
    const QString alphabet = QStringLiteral("0#.,%E+-e\\\"@&<>!dwmqyhnsctAMP/:;x ");
    const QList<Variant> values = {Variant(1234.5), Variant(-0.004), Variant(0.0), Variant::null(),
                                   Variant("text"), Variant::fromDate(45366.75), Variant(true), Variant()};
    QRandomGenerator random(7);
    int texts = 0, errors = 0;
    for (int i = 0; i < 20000; ++i) {
        QString pattern;
        const int length = int(random.bounded(10));
        for (int k = 0; k < length; ++k)
            pattern += alphabet[random.bounded(int(alphabet.size()))];
        try {
            ScriptFormat::format(values[random.bounded(int(values.size()))], pattern);
            ++texts;
        } catch (const RaisedError& e) {
            EXPECT_NE(e.number, 0) << pattern.toStdString();
            ++errors;
        }
    }
    // Most patterns format; the few that cannot raise a numbered error instead of failing silently.
    EXPECT_GT(texts, 10000);
    EXPECT_EQ(texts + errors, 20000);
}

} // namespace
