#include "RegionalSettings.h"

#include "WindowsLocaleId.h"

#include <QRegularExpression>

#include <optional>

namespace {

QStringList namesOf(const QLocale& locale, bool months, QLocale::FormatType format)
{
    QStringList names;
    if (months) {
        for (int m = 1; m <= 12; ++m)
            names << locale.standaloneMonthName(m, format);
    } else {
        names << locale.dayName(7, format); // Sunday first, as the weekday numbers run
        for (int d = 1; d <= 6; ++d)
            names << locale.dayName(d, format);
    }
    return names;
}

// Qt's "h:mm:ss AP" already reads like a Windows time picture; only the time zone "t" has no
// counterpart. It goes with what only stood there for it: brackets around it ("H:mm:ss (t)"),
// a comma or blank before it ("h:mm:ss AP, t").
QString qtTimePattern(const QString& pattern)
{
    static const QRegularExpression zone(QStringLiteral("[,\\s]*(?:[(\\[]\\s*t+\\s*[)\\]]|\\bt+\\b)"));
    return QString(pattern).remove(zone).trimmed();
}

std::optional<RegionalSettings>& override()
{
    static std::optional<RegionalSettings> settings;
    return settings;
}

} // namespace

RegionalSettings::DateOrder RegionalSettings::dateOrder() const
{
    const qsizetype d = shortDatePattern.indexOf(QLatin1Char('d'));
    const qsizetype m = shortDatePattern.indexOf(QLatin1Char('M'));
    const qsizetype y = shortDatePattern.indexOf(QLatin1Char('y'));
    if (y >= 0 && y < d && y < m)
        return DateOrder::YearMonthDay;
    if (m >= 0 && d >= 0 && m < d)
        return DateOrder::MonthDayYear;
    return DateOrder::DayMonthYear;
}

RegionalSettings RegionalSettings::fromLocale(const QLocale& locale)
{
    RegionalSettings s;
    s.decimalSeparator = locale.decimalPoint();
    s.thousandsSeparator = locale.groupSeparator();
    s.shortDatePattern = locale.dateFormat(QLocale::ShortFormat);
    // Two-digit years in a short date read badly back; Windows' short dates use four.
    if (!s.shortDatePattern.contains(QStringLiteral("yyyy")))
        s.shortDatePattern.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    s.longDatePattern = locale.dateFormat(QLocale::LongFormat);
    s.mediumDatePattern = QStringLiteral("d-MMM-yy");
    s.longTimePattern = qtTimePattern(locale.timeFormat(QLocale::LongFormat));
    s.shortTimePattern = QStringLiteral("HH:mm");
    // The C locale's short date is "d MMM yyyy": its blanks part words, not numbers, so it
    // keeps the "/" that its POSIX date form uses.
    for (const QChar c : s.shortDatePattern) {
        if (!c.isLetter() && !c.isSpace()) {
            s.dateSeparator = c;
            break;
        }
    }
    s.amDesignator = locale.amText();
    s.pmDesignator = locale.pmText();
    s.currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol);
    const QString sample = locale.toCurrencyString(1.0);
    s.currencySymbolFirst = sample.startsWith(s.currencySymbol);
    s.currencySpace = sample.contains(QChar(0x00A0)) || sample.contains(QLatin1Char(' '));
    s.firstDayOfWeek = locale.firstDayOfWeek();
    s.monthNames = namesOf(locale, true, QLocale::LongFormat);
    s.monthShortNames = namesOf(locale, true, QLocale::ShortFormat);
    s.dayNames = namesOf(locale, false, QLocale::LongFormat);
    s.dayShortNames = namesOf(locale, false, QLocale::ShortFormat);
    s.localeId = windowsLocaleId(locale);
    s.locale = locale;
    return s;
}

RegionalSettings RegionalSettings::english()
{
    RegionalSettings s = fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    s.shortDatePattern = QStringLiteral("M/d/yyyy");
    s.longDatePattern = QStringLiteral("dddd, MMMM d, yyyy");
    s.longTimePattern = QStringLiteral("h:mm:ss AP");
    s.dateSeparator = QStringLiteral("/");
    s.decimalSeparator = QStringLiteral(".");
    s.thousandsSeparator = QStringLiteral(",");
    s.currencySymbol = QStringLiteral("$");
    s.currencySymbolFirst = true;
    s.currencySpace = false;
    s.amDesignator = QStringLiteral("AM");
    s.pmDesignator = QStringLiteral("PM");
    return s;
}

const RegionalSettings& RegionalSettings::current()
{
    std::optional<RegionalSettings>& o = override();
    if (!o)
        o = fromLocale(QLocale::system());
    return *o;
}

void RegionalSettings::setCurrent(const RegionalSettings& settings)
{
    override() = settings;
}

void RegionalSettings::reset()
{
    override().reset();
}

ScopedRegionalSettings::ScopedRegionalSettings(const RegionalSettings& settings)
    : m_previous(RegionalSettings::current())
{
    RegionalSettings::setCurrent(settings);
}

ScopedRegionalSettings::~ScopedRegionalSettings()
{
    RegionalSettings::setCurrent(m_previous);
}
