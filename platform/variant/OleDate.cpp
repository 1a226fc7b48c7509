#include "OleDate.h"

#include "LocalTime.h"

#include <cmath>

namespace {
const QDate epoch(1899, 12, 30);
const QDate lastDay(9999, 12, 31);
constexpr double secondsPerDay = 86400.0;

struct DayAndTime {
    QDate date;
    QTime time;
};

// The day and the time of day alone: an OLE date has no time zone, so a time the local clock
// skips is still that day's time.
DayAndTime dayAndTime(double ole)
{
    const double days = std::trunc(ole);
    qint64 seconds = std::llround(std::fabs(ole - days) * secondsPerDay);
    QDate date = epoch.addDays(static_cast<qint64>(days));
    if (seconds >= 86400) {
        // Rounded up to midnight: the start of the next day, before the epoch too. The last
        // second of the range does not round into a year no date text holds.
        if (date == lastDay)
            return {lastDay, QTime(23, 59, 59)};
        seconds -= 86400;
        date = date.addDays(1);
    }
    return {date, QTime(0, 0).addSecs(static_cast<int>(seconds))};
}

} // namespace

// Before the epoch the fraction counts forward from the day's start, so the first day of
// the range lasts down to (not including) minimum - 1.
bool OleDate::inRange(double ole)
{
    return std::isfinite(ole) && ole > minimum - 1.0 && ole < maximum + 0.00001;
}

double OleDate::fromDateTime(const QDate& date, const QTime& time)
{
    const double days = static_cast<double>(epoch.daysTo(date));
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / (secondsPerDay * 1000.0) : 0.0;
    return days >= 0 ? days + fraction : days - fraction;
}

double OleDate::fromDateTime(const QDateTime& local)
{
    return fromDateTime(local.date(), local.time());
}

QDateTime OleDate::toDateTime(double ole)
{
    const DayAndTime parts = dayAndTime(ole);
    return LocalTime::moment(parts.date, parts.time);
}

QDate OleDate::toDate(double ole)
{
    return dayAndTime(ole).date;
}

QTime OleDate::toTime(double ole)
{
    return dayAndTime(ole).time;
}

bool OleDate::hasDate(double ole)
{
    return toDate(ole) != epoch;
}

bool OleDate::hasTime(double ole)
{
    return toTime(ole) != QTime(0, 0);
}
