#include "TrimSpaces.h"

QString trimSpaces(const QString& text)
{
    const qsizetype size = text.size();
    // Most texts have no space at either end: they are answered shared, as mid would.
    if (size == 0 || (text.front() != QLatin1Char(' ') && text.back() != QLatin1Char(' ')))
        return text;
    qsizetype from = 0;
    qsizetype to = size;
    while (from < to && text[from] == QLatin1Char(' '))
        ++from;
    while (to > from && text[to - 1] == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}
