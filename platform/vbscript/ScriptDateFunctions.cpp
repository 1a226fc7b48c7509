#include "ScriptBuiltins.h"

#include "OleDate.h"
#include "RaisedError.h"
#include "RegionalSettings.h"
#include "ScriptCalendar.h"
#include "ScriptFormat.h"

#include <cmath>
#include <limits>

namespace {

using namespace ScriptFunctionSets;
using A = const ScriptArgs&;
using C = const ScriptCallContext&;

const QDate epoch(1899, 12, 30);

double dateArg(const Variant& v)
{
    if (v.isNull())
        throw RaisedError::vb(VbError::InvalidUseOfNull);
    return v.toDate();
}

Variant dateResult(const QDate& date, const QTime& time = QTime(0, 0))
{
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        invalidCall();
    return Variant::fromDate(OleDate::fromDateTime(date, time));
}

// Seconds since the epoch: date and time arithmetic without daylight-saving shifts.
qint64 secondsOf(double ole)
{
    return epoch.daysTo(OleDate::toDate(ole)) * 86400 + OleDate::toTime(ole).msecsSinceStartOfDay() / 1000;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

Variant fromSeconds(qint64 seconds)
{
    const qint64 days = floorDiv(seconds, 86400);
    return dateResult(epoch.addDays(days), QTime(0, 0).addSecs(int(seconds - days * 86400)));
}

QTime wholeSeconds(const QTime& t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

// The named part of a date's day or of its time of day.
template <class Part>
Variant ofDay(const Variant& v, Part part)
{
    if (v.isNull())
        return v;
    return Variant(qint16(part(OleDate::toDate(v.toDate()))));
}

template <class Part>
Variant ofTimeOfDay(const Variant& v, Part part)
{
    if (v.isNull())
        return v;
    return Variant(qint16(part(OleDate::toTime(v.toDate()))));
}

qint32 weekCode(A a, int index)
{
    return a.given(index) && !a[index].isEmpty() ? longArg(a[index]) : 1;
}

QString interval(const Variant& v)
{
    return textArg(v).toLower();
}

Variant dateAdd(A a)
{
    const QString unit = interval(a[0]);
    if (a[1].isNull())
        throw RaisedError::vb(VbError::InvalidUseOfNull);
    const double amount = std::trunc(a[1].toDouble());
    if (a[2].isNull())
        return a[2];
    const double ole = a[2].toDate();
    if (std::fabs(amount) > 1e9 * 86400.0)
        invalidCall();
    const qint64 n = qint64(amount);
    const QDate day = OleDate::toDate(ole);
    const QTime time = OleDate::toTime(ole);
    const auto inRange = [](qint64 v) {
        if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
            invalidCall();
        return int(v);
    };
    if (unit == QLatin1String("yyyy"))
        return dateResult(day.addYears(inRange(n)), time);
    if (unit == QLatin1String("q"))
        return dateResult(day.addMonths(inRange(n * 3)), time);
    if (unit == QLatin1String("m"))
        return dateResult(day.addMonths(inRange(n)), time);
    if (unit == QLatin1String("y") || unit == QLatin1String("d") || unit == QLatin1String("w"))
        return dateResult(day.addDays(n), time);
    if (unit == QLatin1String("ww"))
        return dateResult(day.addDays(n * 7), time);
    if (unit == QLatin1String("h"))
        return fromSeconds(secondsOf(ole) + n * 3600);
    if (unit == QLatin1String("n"))
        return fromSeconds(secondsOf(ole) + n * 60);
    if (unit == QLatin1String("s"))
        return fromSeconds(secondsOf(ole) + n);
    invalidCall();
}

Variant dateDiff(A a)
{
    const QString unit = interval(a[0]);
    const int firstDay = ScriptCalendar::firstDayOfWeek(weekCode(a, 3));
    ScriptCalendar::firstWeekOfYear(weekCode(a, 4));
    if (a[1].isNull() || a[2].isNull())
        return Variant::null();
    const double from = a[1].toDate(), to = a[2].toDate();
    const QDate d1 = OleDate::toDate(from), d2 = OleDate::toDate(to);
    qint64 r = 0;
    if (unit == QLatin1String("yyyy"))
        r = d2.year() - d1.year();
    else if (unit == QLatin1String("q"))
        r = (d2.year() * 4 + (d2.month() - 1) / 3) - (d1.year() * 4 + (d1.month() - 1) / 3);
    else if (unit == QLatin1String("m"))
        r = (d2.year() * 12 + d2.month()) - (d1.year() * 12 + d1.month());
    else if (unit == QLatin1String("y") || unit == QLatin1String("d"))
        r = d1.daysTo(d2);
    else if (unit == QLatin1String("w"))
        r = d1.daysTo(d2) / 7;
    else if (unit == QLatin1String("ww"))
        r = ScriptCalendar::weekStart(d1, firstDay).daysTo(ScriptCalendar::weekStart(d2, firstDay)) / 7;
    else if (unit == QLatin1String("h"))
        r = floorDiv(secondsOf(to), 3600) - floorDiv(secondsOf(from), 3600);
    else if (unit == QLatin1String("n"))
        r = floorDiv(secondsOf(to), 60) - floorDiv(secondsOf(from), 60);
    else if (unit == QLatin1String("s"))
        r = secondsOf(to) - secondsOf(from);
    else
        invalidCall();
    if (r > std::numeric_limits<qint32>::max() || r < std::numeric_limits<qint32>::min())
        throw RaisedError::vb(VbError::Overflow);
    return Variant(qint32(r));
}

Variant datePart(A a)
{
    const QString unit = interval(a[0]);
    const int firstDay = ScriptCalendar::firstDayOfWeek(weekCode(a, 2));
    const int firstWeek = ScriptCalendar::firstWeekOfYear(weekCode(a, 3));
    if (a[1].isNull())
        return a[1];
    const double ole = a[1].toDate();
    const QDate d = OleDate::toDate(ole);
    const QTime t = OleDate::toTime(ole);
    int r = 0;
    if (unit == QLatin1String("yyyy"))
        r = d.year();
    else if (unit == QLatin1String("q"))
        r = (d.month() - 1) / 3 + 1;
    else if (unit == QLatin1String("m"))
        r = d.month();
    else if (unit == QLatin1String("y"))
        r = d.dayOfYear();
    else if (unit == QLatin1String("d"))
        r = d.day();
    else if (unit == QLatin1String("w"))
        r = ScriptCalendar::weekday(d, firstDay);
    else if (unit == QLatin1String("ww"))
        r = ScriptCalendar::weekOfYear(d, firstDay, firstWeek);
    else if (unit == QLatin1String("h"))
        r = t.hour();
    else if (unit == QLatin1String("n"))
        r = t.minute();
    else if (unit == QLatin1String("s"))
        r = t.second();
    else
        invalidCall();
    return Variant(qint32(r));
}

Variant dateSerial(A a)
{
    if (anyNull(a))
        throw RaisedError::vb(VbError::InvalidUseOfNull);
    int year = a[0].toInteger();
    const qint64 month = a[1].toInteger();
    const qint64 day = a[2].toInteger();
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    const qint64 months = qint64(year) * 12 + (month - 1);
    const QDate first(int(floorDiv(months, 12)), int(months - floorDiv(months, 12) * 12) + 1, 1);
    return dateResult(first.addDays(day - 1));
}

Variant timeSerial(A a)
{
    if (anyNull(a))
        throw RaisedError::vb(VbError::InvalidUseOfNull);
    const qint64 seconds = qint64(a[0].toInteger()) * 3600 + qint64(a[1].toInteger()) * 60 + a[2].toInteger();
    return fromSeconds(seconds);
}

// MonthName and WeekdayName: the regional names, long or abbreviated.
Variant nameFrom(const QStringList& full, const QStringList& shortNames, qsizetype index, A a, int abbreviateIndex)
{
    const bool abbreviate = a.given(abbreviateIndex) && !a[abbreviateIndex].isEmpty() && boolArg(a[abbreviateIndex]);
    return Variant((abbreviate ? shortNames : full).value(index));
}

Variant monthName(A a)
{
    const qint32 month = longArg(a[0]);
    if (month < 1 || month > 12)
        invalidCall();
    const RegionalSettings& rs = RegionalSettings::current();
    return nameFrom(rs.monthNames, rs.monthShortNames, month - 1, a, 1);
}

// The weekday counts from the given first day, Sunday by default as Weekday's does.
Variant weekdayName(A a)
{
    const qint32 day = longArg(a[0]);
    const int firstDay = ScriptCalendar::firstDayOfWeek(weekCode(a, 2));
    if (day < 1 || day > 7)
        invalidCall();
    const RegionalSettings& rs = RegionalSettings::current();
    return nameFrom(rs.dayNames, rs.dayShortNames, (firstDay - 1 + day - 1) % 7, a, 1);
}

} // namespace

void ScriptFunctionSets::addDate(ScriptBuiltins::Table& t)
{
    add(t, "Date", 0, 0, [](A, C c) { return dateResult(c.clock().date()); });
    add(t, "Time", 0, 0, [](A, C c) { return dateResult(epoch, wholeSeconds(c.clock().time())); });
    add(t, "Now", 0, 0, [](A, C c) {
        const QDateTime now = c.clock();
        return dateResult(now.date(), wholeSeconds(now.time()));
    });
    add(t, "Timer", 0, 0, [](A, C c) { return Variant(float(c.clock().time().msecsSinceStartOfDay() / 1000.0)); });
    add(t, "MonthName", 1, 2, [](A a, C) { return monthName(a); });
    add(t, "WeekdayName", 1, 3, [](A a, C) { return weekdayName(a); });
    add(t, "DateSerial", 3, 3, [](A a, C) { return dateSerial(a); });
    add(t, "TimeSerial", 3, 3, [](A a, C) { return timeSerial(a); });
    add(t, "DateValue", 1, 1, [](A a, C) { return dateResult(OleDate::toDate(dateArg(a[0]))); });
    add(t, "TimeValue", 1, 1, [](A a, C) { return dateResult(epoch, OleDate::toTime(dateArg(a[0]))); });
    add(t, "Year", 1, 1, [](A a, C) { return ofDay(a[0], [](const QDate& d) { return d.year(); }); });
    add(t, "Month", 1, 1, [](A a, C) { return ofDay(a[0], [](const QDate& d) { return d.month(); }); });
    add(t, "Day", 1, 1, [](A a, C) { return ofDay(a[0], [](const QDate& d) { return d.day(); }); });
    add(t, "Hour", 1, 1, [](A a, C) { return ofTimeOfDay(a[0], [](const QTime& time) { return time.hour(); }); });
    add(t, "Minute", 1, 1, [](A a, C) { return ofTimeOfDay(a[0], [](const QTime& time) { return time.minute(); }); });
    add(t, "Second", 1, 1, [](A a, C) { return ofTimeOfDay(a[0], [](const QTime& time) { return time.second(); }); });
    add(t, "Weekday", 1, 2, [](A a, C) {
        const int firstDay = ScriptCalendar::firstDayOfWeek(weekCode(a, 1));
        return ofDay(a[0], [firstDay](const QDate& d) { return ScriptCalendar::weekday(d, firstDay); });
    });
    add(t, "IsDate", 1, 1, [](A a, C) {
        const Variant& v = a[0];
        if (v.type() == VarType::Date)
            return Variant(true);
        if (!v.isString())
            return Variant(false);
        try {
            v.toDate();
            return Variant(true);
        } catch (const RaisedError&) {
            return Variant(false);
        }
    });
    add(t, "DateAdd", 3, 3, [](A a, C) { return dateAdd(a); });
    add(t, "DateDiff", 3, 5, [](A a, C) { return dateDiff(a); });
    add(t, "DatePart", 2, 4, [](A a, C) { return datePart(a); });
    add(t, "FormatDateTime", 1, 2, [](A a, C) {
        // A Null date is a type mismatch here, as it is for FormatNumber, not error 94.
        if (a[0].isNull())
            throw RaisedError::vb(VbError::TypeMismatch);
        const double ole = dateArg(a[0]);
        const qint32 named = a.given(1) ? longArg(a[1]) : 0;
        if (named < 0 || named > 4)
            invalidCall();
        return Variant(ScriptFormat::formatDateTime(ole, named));
    });
}
