#include "ScriptTestSupport.h"

#include "OleDate.h"
#include "ScopedTimeZone.h"
#include "ScriptFormat.h"

namespace {

struct FormatCase {
    Variant value;
    const char* pattern;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.value.debugText().toStdString() << " with \"" << c.pattern << "\"";
}

Variant date(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return Variant::fromDate(OleDate::fromDateTime(QDate(y, m, d), QTime(h, n, s)));
}

// A "," locale with day-first dates, as a Portuguese desk would have it.
RegionalSettings commaLocale()
{
    RegionalSettings s = RegionalSettings::english();
    s.decimalSeparator = QStringLiteral(",");
    s.thousandsSeparator = QStringLiteral(".");
    s.dateSeparator = QStringLiteral("-");
    s.timeSeparator = QStringLiteral(":");
    s.shortDatePattern = QStringLiteral("dd-MM-yyyy");
    s.longDatePattern = QStringLiteral("d 'de' MMMM 'de' yyyy");
    s.longTimePattern = QStringLiteral("HH:mm:ss");
    s.currencySymbol = QStringLiteral("\u20AC");
    s.currencySymbolFirst = false;
    s.currencySpace = true;
    s.monthNames = QStringList{QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("mar\u00E7o"),
                               QStringLiteral("abril"), QStringLiteral("maio"), QStringLiteral("junho"),
                               QStringLiteral("julho"), QStringLiteral("agosto"), QStringLiteral("setembro"),
                               QStringLiteral("outubro"), QStringLiteral("novembro"), QStringLiteral("dezembro")};
    s.firstDayOfWeek = Qt::Monday;
    return s;
}

class EnglishFormat : public ::testing::TestWithParam<FormatCase> {};
class CommaFormat : public ::testing::TestWithParam<FormatCase> {};

void check(const FormatCase& c)
{
    const Variant r = ScriptFormat::format(c.value, QString::fromUtf8(c.pattern));
    EXPECT_VARIANT(r, Variant(QString::fromUtf8(c.expected)));
}

TEST_P(EnglishFormat, Renders)
{
    ScopedRegionalSettings english(RegionalSettings::english());
    check(GetParam());
}

TEST_P(CommaFormat, Renders)
{
    ScopedRegionalSettings comma(commaLocale());
    check(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Named, EnglishFormat, ::testing::Values(
    FormatCase{Variant(1234.5), "General Number", "1234.5"},
    FormatCase{Variant(1234.5), "Currency", "$1,234.50"},
    FormatCase{Variant(-1234.5), "currency", "-$1,234.50"},
    FormatCase{Variant(1234.567), "Fixed", "1234.57"},
    FormatCase{Variant(0.5), "Fixed", "0.50"},
    FormatCase{Variant(1234567.891), "Standard", "1,234,567.89"},
    FormatCase{Variant(0.256), "Percent", "25.60%"},
    FormatCase{Variant(12345.0), "Scientific", "1.23E+04"},
    FormatCase{Variant(0.00012), "Scientific", "1.20E-04"},
    FormatCase{Variant(qint16(0)), "Yes/No", "No"},
    FormatCase{Variant(qint16(3)), "Yes/No", "Yes"},
    FormatCase{Variant(true), "True/False", "True"},
    FormatCase{Variant(qint16(0)), "On/Off", "Off"},
    FormatCase{Variant("12"), "Fixed", "12.00"},
    FormatCase{Variant("abc"), "Fixed", "abc"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "General Date", "3/5/2024 2:07:09 PM"},
    FormatCase{date(2024, 3, 5), "Long Date", "Tuesday, March 5, 2024"},
    FormatCase{date(2024, 3, 5), "Medium Date", "5-Mar-24"},
    FormatCase{date(2024, 3, 5), "Short Date", "3/5/2024"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "Long Time", "2:07:09 PM"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "Medium Time", "02:07 PM"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "Short Time", "14:07"},
    FormatCase{Variant("3/5/2024"), "Short Date", "3/5/2024"}));

INSTANTIATE_TEST_SUITE_P(NumberPatterns, EnglishFormat, ::testing::Values(
    FormatCase{Variant(1234.5), "#,##0.00", "1,234.50"},
    FormatCase{Variant(1234567.0), "#,##0", "1,234,567"},
    FormatCase{Variant(0.5), "#,##0.00", "0.50"},
    FormatCase{Variant(0.5), "#.##", ".5"},
    FormatCase{Variant(5.0), "#.##", "5."},
    FormatCase{Variant(5.0), "000", "005"},
    FormatCase{Variant(12345.0), "00", "12345"},
    FormatCase{Variant(2.5), "0", "3"},                 // half away from zero, unlike Round
    FormatCase{Variant(-2.5), "0", "-3"},
    FormatCase{Variant(1.005), "0.00", "1.01"},          // fifteen digits, not the binary noise
    FormatCase{Variant(-0.001), "0.00", "-0.00"},        // a rounded zero keeps its minus
    FormatCase{Variant(-0.4), "0", "-0"},
    FormatCase{Variant(-0.001), "0.00;(0.00)", "(0.00)"},
    FormatCase{Variant(0.125), "0.0%", "12.5%"},
    FormatCase{Variant(1234567.0), "#,##0,", "1,235"},   // a comma before the point scales by 1000
    FormatCase{Variant(1234567.0), "0.0,,", "1.2"},
    FormatCase{Variant(12345.0), "0.00E+00", "1.23E+04"},
    FormatCase{Variant(12345.0), "0.00e-00", "1.23e04"},
    FormatCase{Variant(0.012), "0.0E-0", "1.2E-2"},
    FormatCase{Variant(1234.0), "$#,##0.00", "$1,234.00"},
    FormatCase{Variant(5.0), "0 \"units\"", "5 units"},
    FormatCase{Variant(5.0), "\\#0", "#5"},
    FormatCase{Variant(1234.0), "00-00", "12-34"},
    FormatCase{Variant(1.0), "000###", "000001"},        // after a 0, a # before the point shows a zero
    FormatCase{Variant(1.0), "#00##00#0", "00000001"},
    FormatCase{Variant(100.0), "0##", "100"},
    FormatCase{Variant(0.5), "0#.##", "00.5"},
    FormatCase{Variant(-5.0), "0;(0)", "(5)"},
    FormatCase{Variant(5.0), "0;(0)", "5"},
    FormatCase{Variant(0.0), "0;(0);\"zero\"", "zero"},
    FormatCase{Variant(-5.0), "0;;\"zero\"", "-5"},       // an empty section falls back to the first
    FormatCase{Variant(0.0), "0.00;-0.00;", "0.00"},
    FormatCase{Variant::null(), "0;-0;\"zero\";\"none\"", "none"},
    FormatCase{Variant(true), "0", "-1"},
    FormatCase{Variant("1234.5"), "#,##0.0", "1,234.5"},
    FormatCase{Variant("abc"), "0.00", "abc"},
    FormatCase{Variant(qint16(7)), "", "7"},
    FormatCase{Variant(1.5), "", "1.5"},
    FormatCase{Variant(), "", ""}));

// A Single formats as the seven digits it shows, as its plain text form does.
INSTANTIATE_TEST_SUITE_P(SinglePrecision, EnglishFormat, ::testing::Values(
    FormatCase{Variant(2.675f), "", "2.675"},
    FormatCase{Variant(2.675f), "General Number", "2.675"},
    FormatCase{Variant(2.675f), "0.00", "2.68"},
    FormatCase{Variant(-2.675f), "Currency", "-$2.68"},
    FormatCase{Variant(2.2f), "0.0000000000", "2.2000000000"},
    FormatCase{Variant(0.1f), "0.00E+00", "1.00E-01"},
    FormatCase{Variant(1234.5f), "Standard", "1,234.50"}));

INSTANTIATE_TEST_SUITE_P(DatePatterns, EnglishFormat, ::testing::Values(
    FormatCase{date(2024, 3, 5, 14, 7, 9), "d/m/yy", "5/3/24"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "dd/mm/yyyy", "05/03/2024"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "DD-MMM-YYYY", "05-Mar-2024"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "ddd dddd", "Tue Tuesday"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "mmmm", "March"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "ddddd", "3/5/2024"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "dddddd", "Tuesday, March 5, 2024"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "w ww", "3 10"},
    FormatCase{date(2024, 8, 5, 14, 7, 9), "q", "3"},
    FormatCase{date(2024, 2, 1, 14, 7, 9), "y", "32"},
    FormatCase{date(1900, 1, 1, 12, 36), "yyy", "001"},       // yy, then the day of the year
    FormatCase{date(2024, 2, 1, 14, 7, 9), "yyy", "2432"},
    FormatCase{date(2024, 2, 1, 14, 7, 9), "yyyy", "2024"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "h:n:s", "14:7:9"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "hh:mm:ss", "14:07:09"},  // m after h is minutes
    FormatCase{date(2024, 3, 5, 14, 7, 9), "hh:nn AM/PM", "02:07 PM"},
    FormatCase{date(2024, 3, 5, 9, 7, 9), "h:nn am/pm", "9:07 am"},
    FormatCase{date(2024, 3, 5, 0, 7, 9), "h:nn A/P", "12:07 A"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "h:nn a/p", "2:07 p"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "hh AMPM", "02 PM"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "ttttt", "2:07:09 PM"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "c", "3/5/2024 2:07:09 PM"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "\"on\" dddd", "on Tuesday"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "\\d d", "d 5"},
    FormatCase{Variant(45356.5), "yyyy-mm-dd hh:nn", "2024-03-05 12:00"},
    FormatCase{Variant("3/5/2024"), "dd.mm.yyyy", "05.03.2024"},
    FormatCase{Variant("39697.11"), "hh:mm", "02:38"},       // a number's text is that number's date
    FormatCase{Variant("39697.11"), "mm-dd-yy", "09-06-08"},
    FormatCase{Variant("45356.5"), "Short Date", "3/5/2024"},
    FormatCase{Variant("1e300"), "dd/mm", "1e300"},          // beyond the dates: the text as it is
    FormatCase{Variant("hello"), "dd/mm", "hello"}));

INSTANTIATE_TEST_SUITE_P(TextPatterns, EnglishFormat, ::testing::Values(
    FormatCase{Variant("abc"), ">", "ABC"},
    FormatCase{Variant("AbC"), "<", "abc"},
    FormatCase{Variant("AbC"), "<&>&", "abc"},                // the first case sign decides
    FormatCase{Variant("AbC"), ">&<&", "ABC"},
    FormatCase{Variant("stra\xC3\x9F" "e"), ">@@@@@@@@", "  STRA\xC3\x9F" "E"},
    FormatCase{Variant("ab"), "@@@@", "  ab"},
    FormatCase{Variant("ab"), "!@@@@", "ab  "},
    FormatCase{Variant("ab"), "&&&&", "ab"},
    FormatCase{Variant("abcdef"), "@@@", "abcdef"},
    FormatCase{Variant("5551234"), "@@@-@@@@", "555-1234"},
    FormatCase{Variant("abc"), "!@-@@", "a-bc"},
    FormatCase{Variant("testing"), "\\x@\\x@", "xtxesting"},  // a long text: what is left follows the pattern
    FormatCase{Variant("testing"), "@\\x", "txesting"},
    FormatCase{Variant("55512345"), "@@@-@@@@", "555-12345"},
    FormatCase{Variant("testing"), "@\\x@@@@@@@", " xtesting"},
    FormatCase{Variant(""), "@;\"empty\"", "empty"},
    FormatCase{Variant::null(), "@;\"none\"", "none"},
    FormatCase{Variant(12.5), "(@@@@@)", "( 12.5)"}));

INSTANTIATE_TEST_SUITE_P(Named, CommaFormat, ::testing::Values(
    FormatCase{Variant(1234.5), "General Number", "1234,5"},
    FormatCase{Variant(1234.5), "Currency", "1.234,50 \u20AC"},
    FormatCase{Variant(-1234.5), "Currency", "-1.234,50 \u20AC"},
    FormatCase{Variant(1234567.891), "Standard", "1.234.567,89"},
    FormatCase{Variant(0.256), "Percent", "25,60%"},
    FormatCase{Variant(12345.0), "Scientific", "1,23E+04"},
    FormatCase{date(2024, 3, 5), "Short Date", "05-03-2024"},
    FormatCase{date(2024, 3, 5), "Long Date", "5 de mar\u00E7o de 2024"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "General Date", "05-03-2024 14:07:09"},
    FormatCase{Variant("1234,5"), "Fixed", "1234,50"}));

INSTANTIATE_TEST_SUITE_P(Patterns, CommaFormat, ::testing::Values(
    FormatCase{Variant(1234.5), "#,##0.00", "1.234,50"},
    FormatCase{Variant(0.5), "0.0", "0,5"},
    FormatCase{Variant("2,5"), "0.00", "2,50"},
    FormatCase{Variant(1234.5), "#,##0.00 \"EUR\"", "1.234,50 EUR"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "dd/mm/yyyy hh:nn", "05-03-2024 14:07"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "d \"de\" mmmm", "5 de mar\u00E7o"},
    FormatCase{date(2024, 3, 5, 14, 7, 9), "ddddd ttttt", "05-03-2024 14:07:09"},
    FormatCase{date(2024, 3, 4, 14, 7, 9), "w", "1"}));  // Monday starts the regional week

// 01:30 on the night summer time begins is no local moment; Format shows the day and time.
TEST(ScriptFormat, DatesWhoseTimeTheLocalClockSkipsShowTheirDayAndTime)
{
    const ScopedTimeZone summerTime("WET0WEST,M3.5.0/1,M10.5.0");
    ScopedRegionalSettings english(RegionalSettings::english());
    const Variant skipped = date(2026, 3, 29, 1, 30, 15);
    const FormatCase cases[] = {
        {skipped, "yyyy-mm-dd hh:nn:ss", "2026-03-29 01:30:15"},
        {skipped, "c", "3/29/2026 1:30:15 AM"},
        {skipped, "ttttt", "1:30:15 AM"},
        {skipped, "dddddd", "Sunday, March 29, 2026"},
        {skipped, "General Date", "3/29/2026 1:30:15 AM"},
        {skipped, "Long Time", "1:30:15 AM"},
        {skipped, "Medium Time", "01:30 AM"},
        {skipped, "Short Time", "01:30"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        check(c);
    }
}

TEST(ScriptFormat, WeekCodesChangeWAndWw)
{
    ScopedRegionalSettings english(RegionalSettings::english());
    const Variant friday = date(2021, 1, 1);
    EXPECT_VARIANT(ScriptFormat::format(friday, QStringLiteral("w"), 1), Variant("6"));
    EXPECT_VARIANT(ScriptFormat::format(friday, QStringLiteral("w"), 2), Variant("5"));
    EXPECT_VARIANT(ScriptFormat::format(friday, QStringLiteral("ww"), 2, 1), Variant("1"));
    EXPECT_VARIANT(ScriptFormat::format(friday, QStringLiteral("ww"), 2, 2), Variant("53"));
    EXPECT_VARIANT(ScriptFormat::format(date(2024, 12, 31), QStringLiteral("ww"), 2, 2), Variant("1"));
    EXPECT_THROW(ScriptFormat::format(friday, QStringLiteral("w"), 8), RaisedError);
    EXPECT_THROW(ScriptFormat::format(friday, QStringLiteral("w"), 1, 4), RaisedError);
}

TEST(ScriptFormat, HostilePatternsFailOrStayLinear)
{
    ScopedRegionalSettings english(RegionalSettings::english());
    EXPECT_THROW(ScriptFormat::format(Variant(1.0), QString(400, QLatin1Char('%'))), RaisedError);
    EXPECT_THROW(ScriptFormat::format(Variant(qQNaN()), QStringLiteral("0.00")), RaisedError);
    EXPECT_EQ(ScriptFormat::format(Variant(1.0), QStringLiteral("0.") + QString(5000, QLatin1Char('0'))).toString().size(),
              5002);
    for (int i = 0; i < 300; ++i) // more long patterns than the pattern cache holds
        ScriptFormat::format(Variant(double(i)), QString(100 + i, QLatin1Char('#')) + QLatin1String(";0"));
}

TEST(ScriptFormat, NullAndObjects)
{
    EXPECT_VARIANT(ScriptFormat::format(Variant::null()), Variant::null());
    EXPECT_VARIANT(ScriptFormat::format(Variant::null(), QStringLiteral("0.00")), Variant::null());
    EXPECT_VARIANT(ScriptFormat::format(Variant::null(), QStringLiteral("Currency")), Variant::null());
    EXPECT_THROW(ScriptFormat::format(Variant::nothing(), QStringLiteral("0")), RaisedError);
}

} // namespace
