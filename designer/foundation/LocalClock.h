#pragma once

#include <QTime>

// The local time of day from one read of the system clock. The zone's offset is looked
// up once per quarter hour (zones change their offset only on such marks), not on every
// read as QTime::currentTime does.
class LocalClock {
public:
    static QTime timeOfDay();
};
