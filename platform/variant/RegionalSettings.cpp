#include "RegionalSettings.h"

#include <QHash>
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

// Windows locale ids of the locales a till is likely set to, by Qt's locale name. A locale
// outside the list answers 0x1000, as Windows does for a locale without an id of its own.
qint32 windowsLocaleId(const QString& name)
{
    static const QHash<QString, qint32> ids = {
        {QStringLiteral("C"), 0x0409},     {QStringLiteral("en_US"), 0x0409}, {QStringLiteral("en_GB"), 0x0809},
        {QStringLiteral("en_AU"), 0x0C09}, {QStringLiteral("en_CA"), 0x1009}, {QStringLiteral("en_NZ"), 0x1409},
        {QStringLiteral("en_IE"), 0x1809}, {QStringLiteral("en_ZA"), 0x1C09}, {QStringLiteral("en_IN"), 0x4009},
        {QStringLiteral("de_DE"), 0x0407}, {QStringLiteral("de_CH"), 0x0807}, {QStringLiteral("de_AT"), 0x0C07},
        {QStringLiteral("de_LU"), 0x1007}, {QStringLiteral("de_LI"), 0x1407}, {QStringLiteral("fr_FR"), 0x040C},
        {QStringLiteral("fr_BE"), 0x080C}, {QStringLiteral("fr_CA"), 0x0C0C}, {QStringLiteral("fr_CH"), 0x100C},
        {QStringLiteral("fr_LU"), 0x140C}, {QStringLiteral("it_IT"), 0x0410}, {QStringLiteral("it_CH"), 0x0810},
        {QStringLiteral("es_ES"), 0x0C0A}, {QStringLiteral("es_MX"), 0x080A}, {QStringLiteral("es_AR"), 0x2C0A},
        {QStringLiteral("pt_BR"), 0x0416}, {QStringLiteral("pt_PT"), 0x0816}, {QStringLiteral("nl_NL"), 0x0413},
        {QStringLiteral("nl_BE"), 0x0813}, {QStringLiteral("da_DK"), 0x0406}, {QStringLiteral("sv_SE"), 0x041D},
        {QStringLiteral("nb_NO"), 0x0414}, {QStringLiteral("fi_FI"), 0x040B}, {QStringLiteral("is_IS"), 0x040F},
        {QStringLiteral("pl_PL"), 0x0415}, {QStringLiteral("cs_CZ"), 0x0405}, {QStringLiteral("sk_SK"), 0x041B},
        {QStringLiteral("hu_HU"), 0x040E}, {QStringLiteral("ro_RO"), 0x0418}, {QStringLiteral("bg_BG"), 0x0402},
        {QStringLiteral("hr_HR"), 0x041A}, {QStringLiteral("sl_SI"), 0x0424}, {QStringLiteral("el_GR"), 0x0408},
        {QStringLiteral("tr_TR"), 0x041F}, {QStringLiteral("ru_RU"), 0x0419}, {QStringLiteral("uk_UA"), 0x0422},
        {QStringLiteral("et_EE"), 0x0425}, {QStringLiteral("lv_LV"), 0x0426}, {QStringLiteral("lt_LT"), 0x0427},
        {QStringLiteral("ja_JP"), 0x0411}, {QStringLiteral("zh_CN"), 0x0804}, {QStringLiteral("zh_TW"), 0x0404},
        {QStringLiteral("ko_KR"), 0x0412}, {QStringLiteral("he_IL"), 0x040D}, {QStringLiteral("ar_SA"), 0x0401},
    };
    return ids.value(name, 0x1000);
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
    const QString bcp = locale.name(); // "pt_PT"
    s.languageAbbreviation = bcp.left(2).toUpper() + bcp.mid(3, 1).toUpper();
    s.localeId = windowsLocaleId(bcp);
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
    s.languageAbbreviation = QStringLiteral("ENU");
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
