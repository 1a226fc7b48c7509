#pragma once

#include <QString>

// The text with every character inside a double-quoted literal turned into a quote, so that
// nothing written in a literal reads as code (a call, a name); positions stay where they were.
// A doubled quote inside a literal closes and reopens it.
inline QString maskStringLiterals(const QString& text)
{
    if (!text.contains(QLatin1Char('"')))
        return text;
    QString masked = text;
    bool inside = false;
    for (QChar& c : masked) {
        if (c == QLatin1Char('"'))
            inside = !inside;
        else if (inside)
            c = QLatin1Char('"');
    }
    return masked;
}
