#pragma once

#include <QTime>

// The local time of day from one read of the system clock. The zone's offset is looked
// up once per quarter hour (zones change their offset only on such marks), not on every
// read as QTime::currentTime does.
class LocalClock {
public:
    static QTime timeOfDay();
    // timeOfDay as read on this thread within the system clock's present tick (a few
    // milliseconds): a trace writes entries by the thousand a millisecond, and a read of the
    // tick costs a fraction of a read of the clock.
    static QTime recentTimeOfDay();
};
