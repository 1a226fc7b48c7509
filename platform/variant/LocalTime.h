#pragma once

#include <QDateTime>

// Local moments of wall-clock times. A time that the clock skips when summer time begins
// stands for no moment of its own: it is taken as the first minute after the gap, once
// the clock has passed it.
namespace LocalTime {

// The local moment of this date and time of day; invalid only when either is.
QDateTime moment(QDate date, QTime time);
// An ISO 8601 date and time (with or without an offset), a local one inside the gap
// resolved as moment() does; invalid when the text is no such date and time.
QDateTime fromIsoText(const QString& text);

}
