#include "ScriptCalendar.h"

#include "RaisedError.h"
#include "RegionalSettings.h"

namespace {

QDate firstWeekStart(int year, int firstDay, int firstWeek)
{
    const QDate jan1(year, 1, 1);
    const int offset = ScriptCalendar::weekday(jan1, firstDay) - 1; // days of the week before 1 January
    const QDate start = jan1.addDays(-offset);
    switch (firstWeek) {
    case 2: return 7 - offset >= 4 ? start : start.addDays(7);
    case 3: return offset == 0 ? start : start.addDays(7);
    default: return start;
    }
}

} // namespace

int ScriptCalendar::firstDayOfWeek(qint32 code)
{
    if (code == 0)
        return int(RegionalSettings::current().firstDayOfWeek) % 7 + 1;
    if (code < 1 || code > 7)
        throw RaisedError::vb(VbError::InvalidProcedureCall);
    return code;
}

int ScriptCalendar::firstWeekOfYear(qint32 code)
{
    if (code == 0)
        return 1;
    if (code < 1 || code > 3)
        throw RaisedError::vb(VbError::InvalidProcedureCall);
    return code;
}

int ScriptCalendar::weekday(const QDate& date, int firstDay)
{
    const int sundayBased = date.dayOfWeek() % 7 + 1; // Sunday 1 .. Saturday 7
    return (sundayBased - firstDay + 7) % 7 + 1;
}

QDate ScriptCalendar::weekStart(const QDate& date, int firstDay)
{
    return date.addDays(-(weekday(date, firstDay) - 1));
}

int ScriptCalendar::weekOfYear(const QDate& date, int firstDay, int firstWeek)
{
    int year = date.year();
    QDate start = firstWeekStart(year, firstDay, firstWeek);
    if (date < start)
        start = firstWeekStart(--year, firstDay, firstWeek);
    // Under the four-day rule the last days of December may lie in the next year's first
    // week: 31 December 2024 is in week 1 of 2025, there is no week 53 of 2024.
    else if (firstWeek == 2 && date >= firstWeekStart(year + 1, firstDay, firstWeek))
        return 1;
    return int(start.daysTo(date) / 7) + 1;
}
