#pragma once

#include <QString>

#include <ostream>

// Readable texts in GoogleTest's messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
