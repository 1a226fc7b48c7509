#pragma once

#include "ServiceDefines.h"

#include <QString>

#include <ostream>

// Readable texts in GoogleTest's messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const DeviceSettingsType& s, std::ostream* os)
{
    *os << s.DeviceType << ", \"" << s.PINCode.toStdString() << "\", " << s.ConnectionMode << ", "
        << s.ConnectionProtocol << ", \"" << s.ConnectionParameter.toStdString() << '"';
}
