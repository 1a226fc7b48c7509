#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

// OLE dates: days since 1899-12-30 as a double, the time of day as the fraction (whose
// sign follows the day for dates before the epoch: -1.25 is 1899-12-29 06:00).
namespace OleDate {

constexpr double minimum = -657434.0; // 100-01-01
constexpr double maximum = 2958465.99999; // 9999-12-31 23:59:59

bool inRange(double ole);
double fromDateTime(const QDate& date, const QTime& time);
double fromDateTime(const QDateTime& local);
// The local moment, rounded to the second as the text forms show it. A time the clock skips
// when summer time begins is the first moment after the gap (LocalTime::moment).
QDateTime toDateTime(double ole);
// The day and the time of day, rounded as toDateTime() rounds. Texts and date parts come
// from these: they hold for a time the local clock skips, where a local QDateTime does not.
QDate toDate(double ole);
QTime toTime(double ole);
// The day part and the time part alone.
bool hasDate(double ole);
bool hasTime(double ole);

} // namespace OleDate
