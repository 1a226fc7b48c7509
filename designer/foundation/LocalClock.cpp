#include "LocalClock.h"

#include <QDateTime>

#include <time.h>

namespace {
constexpr qint64 quarterHour = 15 * 60 * 1000;
constexpr qint64 day = 24 * 60 * 60 * 1000;
}

QTime LocalClock::timeOfDay()
{
    // Each thread keeps its own: the three are read and written together.
    thread_local qint64 offsetMs = 0;
    thread_local qint64 validUntil = -1;
    // The local midnight the last read followed: the time of day then needs no division.
    thread_local qint64 midnight = 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now >= validUntil || now < validUntil - quarterHour) {
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc()) * 1000;
        validUntil = (now / quarterHour + 1) * quarterHour;
        const qint64 local = now + offsetMs;
        midnight = local - (local % day + day) % day;
    }
    qint64 sinceMidnight = now + offsetMs - midnight;
    if (sinceMidnight < 0 || sinceMidnight >= day) {
        midnight += (sinceMidnight < 0 ? -day : day);
        sinceMidnight = now + offsetMs - midnight;
    }
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(sinceMidnight));
}

QTime LocalClock::recentTimeOfDay()
{
    thread_local timespec tick{-1, 0};
    thread_local QTime read;
    timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (now.tv_sec != tick.tv_sec || now.tv_nsec != tick.tv_nsec) {
        tick = now;
        read = timeOfDay();
    }
    return read;
}
