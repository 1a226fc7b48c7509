#pragma once

#include <QString>

// trimSpaces of a text with a space at one end at least.
QString trimSpacesCut(const QString& text);

// Whether a space starts or ends the text: only then does trimSpaces change it.
inline bool hasOuterSpace(const QString& text)
{
    return !text.isEmpty() && (text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' '));
}

// Leading and trailing spaces removed, and only those, as the old Trim did: a tab or
// any other blank stays part of the text. Most texts have no space at either end: they
// are answered shared, as a cut of the whole would be.
inline QString trimSpaces(const QString& text)
{
    return hasOuterSpace(text) ? trimSpacesCut(text) : text;
}
