#include "Variant.h"

#include "Dispatch.h"
#include "LeadingNumber.h"
#include "OleDate.h"
#include "RaisedError.h"
#include "RegionalSettings.h"
#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <vector>

namespace {

RegionalSettings commaLocale()
{
    RegionalSettings s = RegionalSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Portugal));
    s.decimalSeparator = QStringLiteral(",");
    s.thousandsSeparator = QStringLiteral(".");
    s.shortDatePattern = QStringLiteral("dd/MM/yyyy");
    s.longTimePattern = QStringLiteral("HH:mm:ss");
    s.dateSeparator = QStringLiteral("/");
    return s;
}

qint32 errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RaisedError& e) {
        return e.number;
    }
    return 0;
}

struct Locales : ::testing::Test {
    void dot() { RegionalSettings::setCurrent(RegionalSettings::english()); }
    void comma() { RegionalSettings::setCurrent(commaLocale()); }
    void TearDown() override { RegionalSettings::reset(); }
};

} // namespace

TEST_F(Locales, NumbersToIntegersRoundHalfToEven)
{
    dot();
    const struct {
        double in;
        qint32 out;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.6, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Variant(c.in).toLong(), c.out) << c.in;
        EXPECT_EQ(Variant(c.in).toInteger(), c.out) << c.in;
    }
}

TEST_F(Locales, OutOfRangeIsOverflow)
{
    dot();
    EXPECT_EQ(errorOf([] { Variant(40000).toInteger(); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { Variant(32767.5).toInteger(); }), VbError::Overflow); // rounds to 32768
    EXPECT_EQ(Variant(-32768.0).toInteger(), -32768);
    EXPECT_EQ(errorOf([] { Variant(3e9).toLong(); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { Variant(1e300).toSingle(); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { Variant("1e400").toDouble(); }), VbError::Overflow);
    EXPECT_EQ(errorOf([] { Variant(1e10).toDate(); }), VbError::Overflow);
}

TEST_F(Locales, TextToNumberUnderEitherLocale)
{
    const struct {
        bool commaLocale;
        const char* text;
        double value; // NaN: type mismatch
    } cases[] = {
        {false, "12.5", 12.5},     {false, "  -3 ", -3},      {false, "1,234.5", 1234.5}, {false, "&H10", 16},
        {false, "&O17", 15},       {false, "1E3", 1000},      {false, "+.5", 0.5},        {false, "&HFFFFFFFF", -1},
        {false, "", NAN},          {false, "abc", NAN},       {false, "12x", NAN},        {false, "1E", NAN},
        {false, "  ", NAN},        {false, ",5", NAN},        {true, "12,5", 12.5},       {true, "1.234,5", 1234.5},
        {true, "12.5", 125},       {true, "-0,25", -0.25},    {true, "abc", NAN},
    };
    for (const auto& c : cases) {
        RegionalSettings::setCurrent(c.commaLocale ? commaLocale() : RegionalSettings::english());
        const Variant v(c.text);
        if (std::isnan(c.value))
            EXPECT_EQ(errorOf([&] { v.toDouble(); }), VbError::TypeMismatch) << c.text;
        else
            EXPECT_DOUBLE_EQ(v.toDouble(), c.value) << c.text;
    }
}

// Amounts as the currency forms write them read as their numbers: the locale's symbol on
// either side, a trailing sign, parentheses for a negative amount.
TEST_F(Locales, CurrencyFormsReadAsTheirAmounts)
{
    const struct {
        bool commaLocale;
        const char* text;
        double value; // NaN: type mismatch
    } cases[] = {
        {false, "$1.50", 1.5},          {false, "-$1,234.50", -1234.5}, {false, "$-2", -2},
        {false, "($1.00)", -1},         {false, "(1)", -1},             {false, " ( 2.5 ) ", -2.5},
        {false, "1-", -1},              {false, "1.5+", 1.5},           {false, "$ 3", 3},
        {false, "3$", 3},               {false, "1E2-", -100},          {true, "1,50 \u20AC", 1.5},
        {true, "-1.234,50 \u20AC", -1234.5}, {true, "(\u20AC 2,00)", -2},
        {false, "$", NAN},              {false, "()", NAN},             {false, "(1", NAN},
        {false, "1)", NAN},             {false, "-(1)", NAN},           {false, "(-1)", NAN},
        {false, "-1-", NAN},            {false, "$$1", NAN},            {false, "1 2", NAN},
        {false, "--1", NAN},            {false, "-", NAN},              {true, "$1", NAN},
        {false, "\u20AC1", NAN},
    };
    for (const auto& c : cases) {
        RegionalSettings s = c.commaLocale ? commaLocale() : RegionalSettings::english();
        if (c.commaLocale)
            s.currencySymbol = QStringLiteral("\u20AC");
        RegionalSettings::setCurrent(s);
        const Variant v(QString::fromUtf8(c.text));
        if (std::isnan(c.value)) {
            EXPECT_EQ(errorOf([&] { v.toDouble(); }), VbError::TypeMismatch) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.value) << c.text;
            EXPECT_EQ(v.toLong(), qint32(std::nearbyint(c.value))) << c.text;
        }
    }
}

// Texts of a sign and digits alone take a shorter way: it must answer what the full reading
// answers, at the edge of its 15 digits too, under either locale and for the leading number.
TEST_F(Locales, WholeNumberTextsReadAsTheFullReadingDoes)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {{"0", 0}, {"+7", 7}, {"007", 7}, {"-15", -15}, {"999999999999999", 999999999999999.0},
                 {"1234567890123456", 1234567890123456.0}, {"-9007199254740993", -9007199254740992.0}};
    for (bool comma : {false, true}) {
        RegionalSettings::setCurrent(comma ? commaLocale() : RegionalSettings::english());
        for (const auto& c : cases) {
            EXPECT_EQ(Variant(c.text).toDouble(), c.value) << c.text;
            EXPECT_EQ(readLeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
        }
        EXPECT_TRUE(std::signbit(Variant("-0").toDouble()));
        EXPECT_TRUE(std::signbit(readLeadingNumber(QStringLiteral("-0"))));
        EXPECT_EQ(errorOf([] { Variant("+").toDouble(); }), VbError::TypeMismatch);
        EXPECT_EQ(errorOf([] { Variant("-").toLong(); }), VbError::TypeMismatch);
    }
}

// Integer kinds read a whole-number text without rounding it: the range edges and the texts
// that take the full reading must answer as before.
TEST_F(Locales, TextsToIntegerKindsAtTheirEdges)
{
    const struct {
        const char* text;
        qint32 toLong; // when longError is 0
        qint32 longError;
        qint16 toInteger; // when integerError is 0
        qint32 integerError;
    } cases[] = {
        {"0", 0, 0, 0, 0},
        {"-0", 0, 0, 0, 0},
        {"+7", 7, 0, 7, 0},
        {"32767", 32767, 0, 32767, 0},
        {"-32768", -32768, 0, -32768, 0},
        {"32768", 32768, 0, 0, VbError::Overflow},
        {"-32769", -32769, 0, 0, VbError::Overflow},
        {"2147483647", 2147483647, 0, 0, VbError::Overflow},
        {"-2147483648", -2147483647 - 1, 0, 0, VbError::Overflow},
        {"2147483648", 0, VbError::Overflow, 0, VbError::Overflow},
        {"999999999999999", 0, VbError::Overflow, 0, VbError::Overflow},
        {"1234567890123456", 0, VbError::Overflow, 0, VbError::Overflow},
        {" 12 ", 12, 0, 12, 0},
        {"2.5", 2, 0, 2, 0},
        {"3.5", 4, 0, 4, 0},
        {"1e3", 1000, 0, 1000, 0},
        {"", 0, VbError::TypeMismatch, 0, VbError::TypeMismatch},
        {"7x", 0, VbError::TypeMismatch, 0, VbError::TypeMismatch},
    };
    dot();
    for (const auto& c : cases) {
        const Variant v(c.text);
        EXPECT_EQ(errorOf([&] { v.toLong(); }), c.longError) << c.text;
        EXPECT_EQ(errorOf([&] { v.toInteger(); }), c.integerError) << c.text;
        if (!c.longError) {
            EXPECT_EQ(v.toLong(), c.toLong) << c.text;
        }
        if (!c.integerError) {
            EXPECT_EQ(v.toInteger(), c.toInteger) << c.text;
        }
    }
}

TEST_F(Locales, BooleansFollowTheComRules)
{
    dot();
    EXPECT_EQ(Variant(true).toLong(), -1);
    EXPECT_EQ(Variant(false).toDouble(), 0.0);
    EXPECT_TRUE(Variant(0.1).toBool());
    EXPECT_FALSE(Variant(qint16(0)).toBool());
    EXPECT_TRUE(Variant("tRUE").toBool());
    EXPECT_TRUE(Variant("True").toBool());
    EXPECT_FALSE(Variant("False").toBool());
    EXPECT_FALSE(Variant(" False ").toBool());
    EXPECT_TRUE(Variant("-2").toBool());
    EXPECT_FALSE(Variant("0").toBool());
    EXPECT_EQ(errorOf([] { Variant("yes").toBool(); }), VbError::TypeMismatch);
    EXPECT_EQ(errorOf([] { Variant("Truee").toBool(); }), VbError::TypeMismatch);
    EXPECT_EQ(errorOf([] { Variant("Fals").toBool(); }), VbError::TypeMismatch);
    EXPECT_EQ(Variant(true).toString(), QStringLiteral("True"));
    EXPECT_EQ(Variant(false).toString(), QStringLiteral("False"));
}

TEST_F(Locales, NullAndEmpty)
{
    dot();
    for (VarType t : {VarType::Integer, VarType::Long, VarType::Single, VarType::Double, VarType::Date,
                      VarType::String, VarType::Boolean})
        EXPECT_EQ(errorOf([&] { Variant::null().changeType(t); }), VbError::InvalidUseOfNull) << int(t);
    EXPECT_TRUE(Variant::null().changeType(VarType::Variant).isNull());
    EXPECT_EQ(Variant().toLong(), 0);
    EXPECT_EQ(Variant().toString(), QString());
    EXPECT_FALSE(Variant().toBool());
}

TEST_F(Locales, NumberTextsUseTheLocaleAndVbDigits)
{
    const struct {
        bool commaLocale;
        Variant value;
        const char* text;
    } cases[] = {
        {false, Variant(12.5), "12.5"},
        {true, Variant(12.5), "12,5"},
        {false, Variant(1.0 / 3.0), "0.333333333333333"},
        {false, Variant(float(1.0f / 3.0f)), "0.3333333"},
        {false, Variant(1e15), "1E+15"},
        {false, Variant(123456789012345.0), "123456789012345"},
        {false, Variant(0.0001), "0.0001"},
        {false, Variant(0.00001), "1E-05"},
        {false, Variant(-7.0), "-7"},
        {false, Variant(qint16(-5)), "-5"},
        {false, Variant(1234567), "1234567"},
        {true, Variant(float(2.25f)), "2,25"},
        {false, Variant(0.0), "0"},
    };
    for (const auto& c : cases) {
        RegionalSettings::setCurrent(c.commaLocale ? commaLocale() : RegionalSettings::english());
        EXPECT_EQ(c.value.toString(), QString::fromUtf8(c.text)) << c.value.debugText().toStdString();
    }
}

TEST_F(Locales, NumericToNumericNeverGoesThroughText)
{
    comma();
    EXPECT_FLOAT_EQ(Variant(12.5).toSingle(), 12.5f);
    EXPECT_FLOAT_EQ(Variant(12.5).changeType(VarType::Single).toSingle(), 12.5f);
    EXPECT_DOUBLE_EQ(Variant(float(0.5f)).toDouble(), 0.5);
}

TEST_F(Locales, DatesAreOleDates)
{
    dot();
    const Variant d = Variant::fromDateTime(QDateTime(QDate(2024, 1, 31), QTime(18, 0)));
    EXPECT_DOUBLE_EQ(d.toDouble(), 45322.75);
    EXPECT_EQ(Variant::fromDate(0).toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(OleDate::toDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(OleDate::fromDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
}

// A time that rounds to midnight is the next day's start, before the epoch too, and within
// the range of dates; the first and the last day of the range are whole days.
TEST(OleDates, RoundingToTheSecondStaysOnTheTimeLineAndInTheRange)
{
    EXPECT_EQ(OleDate::toDateTime(-1.9999999), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(OleDate::toDateTime(-0.9999999), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
    EXPECT_EQ(OleDate::toDateTime(0.9999999), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
    EXPECT_EQ(OleDate::toDateTime(2958465.9999999), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    const double lastMorning = OleDate::fromDateTime(QDate(100, 1, 1), QTime(12, 0));
    EXPECT_TRUE(OleDate::inRange(lastMorning));
    EXPECT_EQ(OleDate::toDateTime(lastMorning), QDateTime(QDate(100, 1, 1), QTime(12, 0)));
    EXPECT_TRUE(OleDate::inRange(OleDate::fromDateTime(QDate(100, 1, 1), QTime(23, 59, 59))));
    EXPECT_TRUE(OleDate::inRange(OleDate::fromDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))));
    EXPECT_FALSE(OleDate::inRange(OleDate::minimum - 1.0));
    EXPECT_FALSE(OleDate::inRange(2958466.0));
}

TEST_F(Locales, DateTextsFollowTheLocale)
{
    const double evening = OleDate::fromDateTime(QDate(2024, 1, 31), QTime(18, 5, 9));
    const double midnight = OleDate::fromDateTime(QDate(2024, 1, 31), QTime(0, 0));
    dot();
    EXPECT_EQ(Variant::fromDate(evening).toString(), QStringLiteral("1/31/2024 6:05:09 PM"));
    EXPECT_EQ(Variant::fromDate(midnight).toString(), QStringLiteral("1/31/2024"));
    EXPECT_EQ(Variant::fromDate(0.5).toString(), QStringLiteral("12:00:00 PM"));
    comma();
    EXPECT_EQ(Variant::fromDate(evening).toString(), QStringLiteral("31/01/2024 18:05:09"));
}

// A date is a day and a time of day, with no zone: one whose time the local clock skips when
// summer time begins (01:00 to 02:00, or a whole first hour of the day) still reads as it is.
TEST_F(Locales, DatesWhoseTimeTheLocalClockSkipsReadAsTheyAre)
{
    const struct {
        const char* zone;
        QDate date;
        QTime time;
        const char* text;
        const char* debug;
    } cases[] = {
        {"WET0WEST,M3.5.0/1,M10.5.0", QDate(2026, 3, 29), QTime(1, 30), "29/03/2026 01:30:00",
         "Date(2026-03-29T01:30:00)"},
        {"WET0WEST,M3.5.0/1,M10.5.0", QDate(2026, 3, 29), QTime(1, 0), "29/03/2026 01:00:00",
         "Date(2026-03-29T01:00:00)"},
        {"WET0WEST,M3.5.0/1,M10.5.0", QDate(2026, 3, 29), QTime(1, 59, 59), "29/03/2026 01:59:59",
         "Date(2026-03-29T01:59:59)"},
        {"<-03>3<-02>,M10.3.0/0,M2.3.0/0", QDate(2026, 10, 18), QTime(0, 0), "18/10/2026",
         "Date(2026-10-18T00:00:00)"},
        {"<-03>3<-02>,M10.3.0/0,M2.3.0/0", QDate(2026, 10, 18), QTime(0, 45), "18/10/2026 00:45:00",
         "Date(2026-10-18T00:45:00)"},
    };
    comma();
    for (const auto& c : cases) {
        const ScopedTimeZone zone(c.zone);
        const Variant d = Variant::fromDate(OleDate::fromDateTime(c.date, c.time));
        EXPECT_EQ(d.toString().toStdString(), c.text) << c.zone;
        EXPECT_EQ(d.debugText().toStdString(), c.debug) << c.zone;
        EXPECT_EQ(OleDate::toDate(d.toDate()), c.date) << c.text;
        EXPECT_EQ(OleDate::toTime(d.toDate()), c.time) << c.text;
    }
}

// As a moment (a delivery time, a comparison with the clock) such a date is the first one
// after the gap: the clock has passed it then, and no moment comes before that.
TEST(OleDates, AsAMomentATimeTheLocalClockSkipsIsTheFirstMomentAfterTheGap)
{
    const struct {
        const char* zone;
        QDate date;
        QTime time;
        const char* moment;
    } cases[] = {
        {"WET0WEST,M3.5.0/1,M10.5.0", QDate(2026, 3, 29), QTime(0, 59, 59), "2026-03-29T00:59:59"},
        {"WET0WEST,M3.5.0/1,M10.5.0", QDate(2026, 3, 29), QTime(1, 0), "2026-03-29T02:00:00"},
        {"WET0WEST,M3.5.0/1,M10.5.0", QDate(2026, 3, 29), QTime(1, 30, 15), "2026-03-29T02:00:00"},
        {"WET0WEST,M3.5.0/1,M10.5.0", QDate(2026, 3, 29), QTime(1, 59, 59), "2026-03-29T02:00:00"},
        {"WET0WEST,M3.5.0/1,M10.5.0", QDate(2026, 3, 29), QTime(2, 0), "2026-03-29T02:00:00"},
        {"<-03>3<-02>,M10.3.0/0,M2.3.0/0", QDate(2026, 10, 18), QTime(0, 0), "2026-10-18T01:00:00"},
        {"<-03>3<-02>,M10.3.0/0,M2.3.0/0", QDate(2026, 10, 18), QTime(0, 45), "2026-10-18T01:00:00"},
    };
    for (const auto& c : cases) {
        const ScopedTimeZone zone(c.zone);
        const double ole = OleDate::fromDateTime(c.date, c.time);
        EXPECT_EQ(OleDate::toDateTime(ole).toString(Qt::ISODate).toStdString(), c.moment) << c.zone;
        EXPECT_EQ(Variant::fromDate(ole).toDateTime().toString(Qt::ISODate).toStdString(), c.moment) << c.zone;
    }
}

TEST(RegionalSettings, DateSeparatorIsTheShortDatesNumberSeparator)
{
    const struct {
        QLocale locale;
        const char* separator;
    } cases[] = {
        {QLocale::c(), "/"}, // "d MMM yyyy": its blanks are no date separator
        {QLocale(QLocale::Portuguese, QLocale::Portugal), "/"},
        {QLocale(QLocale::German, QLocale::Germany), "."},
        {QLocale(QLocale::Hungarian, QLocale::Hungary), "."},
        {QLocale(QLocale::Dutch, QLocale::Netherlands), "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegionalSettings::fromLocale(c.locale).dateSeparator, QLatin1String(c.separator)) << c.locale.name().toStdString();
}

TEST(RegionalSettings, TheLongTimeLeavesOutTheTimeZoneWithWhatOnlyStoodThereForIt)
{
    // Qt's long time formats name the zone, at times in brackets or after a comma; a
    // date's text has no zone, and no empty brackets or lone comma in its place.
    const struct {
        QLocale locale;
        const char* pattern;
    } cases[] = {
        { QLocale(QLocale::Spanish, QLocale::Spain), "H:mm:ss" },
        { QLocale(QLocale::Catalan, QLocale::Spain), "H:mm:ss" },
        { QLocale(QLocale::Albanian, QLocale::Albania), "h:mm:ss AP" },
        { QLocale(QLocale::Portuguese, QLocale::Portugal), "HH:mm:ss" },
        { QLocale(QLocale::English, QLocale::UnitedStates), "h:mm:ss AP" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegionalSettings::fromLocale(c.locale).longTimePattern, QString::fromLatin1(c.pattern))
            << qPrintable(c.locale.name()) << " " << qPrintable(c.locale.timeFormat(QLocale::LongFormat));

    const ScopedRegionalSettings spanish(RegionalSettings::fromLocale(QLocale(QLocale::Spanish, QLocale::Spain)));
    EXPECT_TRUE(Variant::fromDate(OleDate::fromDateTime(QDate(2024, 1, 31), QTime(18, 5, 9))).toString()
                    .endsWith(QStringLiteral(" 18:05:09")));
}

TEST_F(Locales, TextToDate)
{
    const struct {
        bool commaLocale;
        const char* text;
        QDateTime value; // invalid: type mismatch
    } cases[] = {
        {false, "1/31/2024", QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
        {false, "2024-01-31 10:30", QDateTime(QDate(2024, 1, 31), QTime(10, 30))},
        {false, "31/1/2024", QDateTime(QDate(2024, 1, 31), QTime(0, 0))}, // no 31st month: read day first
        {false, "6:05 PM", QDateTime(QDate(1899, 12, 30), QTime(18, 5))},
        {false, "January 31, 2024", QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
        {false, "31-Jan-24", QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
        {true, "01/02/2024", QDateTime(QDate(2024, 2, 1), QTime(0, 0))},
        {true, "01/02/2024 23:59:59", QDateTime(QDate(2024, 2, 1), QTime(23, 59, 59))},
        {false, "2/30/2024", QDateTime()},
        {false, "tomorrow", QDateTime()},
        {false, "", QDateTime()},
        {false, "25:00", QDateTime()},
    };
    for (const auto& c : cases) {
        RegionalSettings::setCurrent(c.commaLocale ? commaLocale() : RegionalSettings::english());
        const Variant v(c.text);
        if (!c.value.isValid())
            EXPECT_EQ(errorOf([&] { v.toDate(); }), VbError::TypeMismatch) << c.text;
        else
            EXPECT_EQ(v.toDateTime(), c.value) << c.text;
    }
}

TEST(LeadingNumber, ReadsWhatValReads)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12.5", 12.5}, {"abc", 0},    {"7 5x", 75},  {"&H10", 16},    {"&HFFFF", -1},
                 {"&O10", 8},    {" -1.5e2", -150}, {"1D2", 100}, {"12.5.3", 12.5}, {"", 0},
                 {"\t\n3", 3},   {"1E", 1},     {".5", 0.5},   {"12,5", 12},    {"-", 0},
                 {"1\r2", 1},    {"\r5", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(readLeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(errorOf([] { readLeadingNumber(QStringLiteral("1E999")); }), VbError::Overflow);
}

TEST(LeadingNumber, BeyondSingleRangeIsOverflowForTheSingleKind)
{
    const double v = readLeadingNumber(QStringLiteral("1E39"));
    EXPECT_EQ(errorOf([&] { Variant(v).toSingle(); }), VbError::Overflow);
}

namespace {
class Calculator : public Dispatch {
public:
    Calculator()
    {
        defineMethod(QStringLiteral("Add"),
                     {{QStringLiteral("a"), VarType::Long}, {QStringLiteral("b"), VarType::Long, true, Variant(10)}},
                     [](VariantList& args) { return Variant(args[0].toLong() + args[1].toLong()); });
        defineProperty(QStringLiteral("Name"), [this] { return Variant(name); },
                       [this](const Variant& v) { name = v.toString(); });
    }
    QString typeName() const override { return QStringLiteral("Calculator"); }
    QString name = QStringLiteral("calc");
};
} // namespace

TEST(Dispatch, MembersAreFoundWithoutRegardToCase)
{
    auto c = std::make_shared<Calculator>();
    EXPECT_EQ(c->invoke(QStringLiteral("add"), {Variant("2"), Variant(3.0)}).toLong(), 5);
    EXPECT_EQ(c->invoke(QStringLiteral("ADD"), {Variant(2)}).toLong(), 12);
    EXPECT_EQ(c->invoke(QStringLiteral("add"), {Variant(2), Variant()}).toLong(), 12);
    c->put(QStringLiteral("name"), Variant("x"));
    EXPECT_EQ(c->invoke(QStringLiteral("Name"), {}).toString(), QStringLiteral("x"));
}

TEST(Dispatch, FoldedLookUpTakesTheLowerCaseName)
{
    auto c = std::make_shared<Calculator>();
    ASSERT_NE(c->findFoldedMember(QStringLiteral("add")), nullptr);
    EXPECT_EQ(c->findFoldedMember(QStringLiteral("add"))->name, QStringLiteral("Add"));
    EXPECT_EQ(c->findFoldedMember(QStringLiteral("Add")), nullptr);
}

TEST(Dispatch, CallErrorsCarryTheRuntimeNumbers)
{
    auto c = std::make_shared<Calculator>();
    EXPECT_EQ(errorOf([&] { c->invoke(QStringLiteral("Sub"), {}); }), VbError::ObjectDoesNotSupport);
    EXPECT_EQ(errorOf([&] { c->invoke(QStringLiteral("Add"), {}); }), VbError::WrongNumberOfArguments);
    EXPECT_EQ(errorOf([&] { c->invoke(QStringLiteral("Add"), {Variant(1), Variant(2), Variant(3)}); }),
              VbError::WrongNumberOfArguments);
    EXPECT_EQ(errorOf([&] { c->invoke(QStringLiteral("Add"), {Variant("x")}); }), VbError::TypeMismatch);
    EXPECT_EQ(errorOf([&] { c->invoke(QStringLiteral("Add"), {Variant(1e12)}); }), VbError::Overflow);
    EXPECT_EQ(errorOf([&] { c->invoke(QStringLiteral("Add"), {Variant::null()}); }), VbError::InvalidUseOfNull);
}

TEST(Variant, ObjectsAndArraysDoNotConvertToScalars)
{
    const Variant o(std::make_shared<Calculator>());
    EXPECT_EQ(errorOf([&] { o.toLong(); }), VbError::TypeMismatch);
    EXPECT_EQ(errorOf([&] { Variant(VariantList{Variant(1)}).toString(); }), VbError::TypeMismatch);
    EXPECT_TRUE(Variant::nothing().isNothing());
    EXPECT_EQ(errorOf([] { Variant(1).toObject(); }), VbError::TypeMismatch);
    EXPECT_TRUE(Variant(VariantList{Variant(1), Variant("a")}).identical(VariantList{Variant(1), Variant("a")}));
}

// The kinds share their room: every copy and move between any two kinds keeps the value
// and each object's reference count right (the sanitizers see the rest).
TEST(Variant, CopiesAndMovesBetweenKindsKeepValueAndReferences)
{
    const auto object = std::make_shared<Calculator>();
    const std::vector<Variant> kinds = {Variant(), Variant::null(), Variant(qint16(7)), Variant(3.5f),
                                        Variant(QStringLiteral("text")), Variant(object),
                                        Variant(VariantList{Variant(1), Variant("a")}), Variant::nothing()};
    for (const Variant& from : kinds) {
        for (const Variant& to : kinds) {
            Variant copied = to;
            copied = from;
            EXPECT_TRUE(copied.identical(from)) << from.debugText().toStdString();
            Variant source = from;
            Variant moved = to;
            moved = std::move(source);
            EXPECT_TRUE(moved.identical(from)) << from.debugText().toStdString();
            if (from.isString()) {
                EXPECT_TRUE(source.isString());
                EXPECT_TRUE(source.toString().isEmpty());
            }
            Variant constructed(std::move(moved));
            EXPECT_TRUE(constructed.identical(from)) << from.debugText().toStdString();
        }
    }
    EXPECT_EQ(object.use_count(), 2); // this one and the one in the table
    Variant self = kinds[5];
    self = *&self;
    EXPECT_EQ(self.toObject(), object);
    Variant nested(VariantList{Variant(QStringLiteral("inner"))});
    nested = nested.toArray()[0]; // the value lives in what the assignment replaces
    EXPECT_TRUE(nested.identical(Variant(QStringLiteral("inner"))));
}

namespace {
class Ticker : public Dispatch {
public:
    void tick(int n) { raiseEvent(QStringLiteral("Tick"), {Variant(n)}); }
};

struct RecordingSink : Dispatch::EventSink {
    void dispatchEvent(Dispatch&, const QString& name, const VariantList& args, bool) override
    {
        seen << name + QString::number(args.value(0).toLong());
        if (onEvent)
            onEvent();
    }
    QStringList seen;
    std::function<void()> onEvent;
};
} // namespace

TEST(Dispatch, EventsReachEverySinkInOrderAndSkipOnesRemovedMeanwhile)
{
    Ticker t;
    RecordingSink first, second;
    t.addEventSink(&first);
    t.addEventSink(&second);
    t.addEventSink(&first); // once only
    t.tick(1);
    first.onEvent = [&] { t.removeEventSink(&second); };
    t.tick(2);
    EXPECT_EQ(first.seen, QStringList({"Tick1", "Tick2"}));
    EXPECT_EQ(second.seen, QStringList({"Tick1"}));
}
