#pragma once

#include "Variant.h"

#include <QString>

// The Format function of VB, which VBScript lacks: named formats and user patterns for
// numbers, dates and texts, under RegionalSettings::current(). The week codes are those of
// Weekday and DatePart (0 = the system's). Null gives Null unless the pattern has a fourth
// section for it.
class ScriptFormat {
public:
    static Variant format(const Variant& value, const QString& pattern = {}, qint32 firstDayOfWeek = 0,
                          qint32 firstWeekOfYear = 0);

    // A number as formatting reads it: a Single as its seven significant digits show it,
    // any other value as its Double.
    static double shownNumber(const Variant& value);

    // FormatNumber: digits after the point (-1: the regional count), and the tri-states
    // (-1 yes, 0 no, -2 the regional default) for a leading zero, brackets for negative
    // numbers and digit grouping.
    static QString formatNumber(double value, int digits, int leadingDigit, int bracketsForNegative,
                                int groupDigits);
    // FormatCurrency: as FormatNumber, with the regional currency digits (-1), symbol and
    // its place.
    static QString formatCurrency(double value, int digits, int leadingDigit, int bracketsForNegative,
                                  int groupDigits);
    // FormatPercent: as FormatNumber, for the value times 100, followed by "%".
    static QString formatPercent(double value, int digits, int leadingDigit, int bracketsForNegative,
                                 int groupDigits);

    // FormatDateTime: 0 general date, 1 long date, 2 short date, 3 long time, 4 short time.
    static QString formatDateTime(double ole, int namedFormat);
};
