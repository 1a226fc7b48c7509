#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

// The regional settings that number and date texts follow: one process-wide instance,
// the user's locale by default, replaceable (tests set "." and "," locales).
class RegionalSettings {
public:
    enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

    QString decimalSeparator = QStringLiteral(".");
    QString thousandsSeparator = QStringLiteral(",");
    QString dateSeparator = QStringLiteral("/");
    QString timeSeparator = QStringLiteral(":");
    // Date and time pictures in the d/M/y, h/H/m/s and AP letters of QDateTime::toString.
    QString shortDatePattern = QStringLiteral("M/d/yyyy");
    QString longDatePattern = QStringLiteral("dddd, MMMM d, yyyy");
    QString mediumDatePattern = QStringLiteral("d-MMM-yy");
    QString longTimePattern = QStringLiteral("h:mm:ss AP");
    QString shortTimePattern = QStringLiteral("HH:mm");
    QString amDesignator = QStringLiteral("AM");
    QString pmDesignator = QStringLiteral("PM");
    QString currencySymbol = QStringLiteral("$");
    bool currencySymbolFirst = true;
    bool currencySpace = false;
    int currencyDigits = 2;
    // Qt::Monday .. Qt::Sunday: the first day of the week for "system" week arguments.
    Qt::DayOfWeek firstDayOfWeek = Qt::Sunday;
    QStringList monthNames, monthShortNames, dayNames, dayShortNames; // 12 / 7 entries, days from Sunday
    // The Windows locale id (1033 en-US), as VBScript's GetLocale answers it.
    qint32 localeId = 0x0409;
    // The locale whose collation orders texts compared as text.
    QLocale locale{QLocale::English, QLocale::UnitedStates};

    DateOrder dateOrder() const;

    static RegionalSettings fromLocale(const QLocale& locale);
    // A fixed "." locale with English names (month/day/year dates).
    static RegionalSettings english();

    static const RegionalSettings& current();
    static void setCurrent(const RegionalSettings& settings);
    // Back to the user's locale.
    static void reset();
};

// Sets the process-wide settings for one scope and puts the previous ones back.
class ScopedRegionalSettings {
public:
    explicit ScopedRegionalSettings(const RegionalSettings& settings);
    ~ScopedRegionalSettings();
    ScopedRegionalSettings(const ScopedRegionalSettings&) = delete;
    ScopedRegionalSettings& operator=(const ScopedRegionalSettings&) = delete;

private:
    RegionalSettings m_previous;
};
