#include "modINIFiles.h"

#include "ProfileFile.h"

QString modINIFiles::trimmedOfBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString modINIFiles::readINIString(const QString& section, const QString& key, const QString& defaultValue,
                                   const QString& file)
{
    return ProfileFile(file).readString(section, key, defaultValue, 512);
}

bool modINIFiles::writeINIString(const QString& section, const QString& key, const QString& value, const QString& file)
{
    return ProfileFile(file).writeString(section, key, trimmedOfBlanks(value));
}
