#pragma once

#include "ScopedEnv.h"

#include <optional>

#include <time.h>

// The process's local time zone for one scope (a POSIX TZ text such as "CET-1", which needs
// no zone database), the old one back afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const QByteArray& zone)
    {
        m_zone.emplace("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        m_zone.reset();
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<ScopedEnv> m_zone;
};
