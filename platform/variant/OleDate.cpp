#include "OleDate.h"

#include <cmath>

namespace {
const QDate epoch(1899, 12, 30);
constexpr double secondsPerDay = 86400.0;
}

bool OleDate::inRange(double ole)
{
    return std::isfinite(ole) && ole >= minimum && ole < maximum + 0.00001;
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
    double days = std::trunc(ole);
    double fraction = std::fabs(ole - days);
    qint64 seconds = std::llround(fraction * secondsPerDay);
    if (seconds >= 86400) {
        seconds -= 86400;
        days += ole < 0 ? -1 : 1;
    }
    const QDate date = epoch.addDays(static_cast<qint64>(days));
    return QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

QDate OleDate::toDate(double ole)
{
    return toDateTime(ole).date();
}

QTime OleDate::toTime(double ole)
{
    return toDateTime(ole).time();
}

bool OleDate::hasDate(double ole)
{
    return toDate(ole) != epoch;
}

bool OleDate::hasTime(double ole)
{
    return toTime(ole) != QTime(0, 0);
}
