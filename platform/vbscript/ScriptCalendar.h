#pragma once

#include "Variant.h"

#include <QDate>

// Week arithmetic of Weekday, DatePart, DateDiff and Format, with VBScript's codes.
namespace ScriptCalendar {

// First day of the week: 0 the regional setting, 1 Sunday .. 7 Saturday; anything else 5.
// Answers 1 .. 7.
int firstDayOfWeek(qint32 code);
// First week of the year: 0 the system's (the week of 1 January), 1 the week of 1 January,
// 2 the first week with four days, 3 the first full week; anything else 5. Answers 1 .. 3.
int firstWeekOfYear(qint32 code);

// 1 .. 7, counted from the given first day.
int weekday(const QDate& date, int firstDay);
int weekOfYear(const QDate& date, int firstDay, int firstWeek);
// The first day of the week that holds the date.
QDate weekStart(const QDate& date, int firstDay);

} // namespace ScriptCalendar
