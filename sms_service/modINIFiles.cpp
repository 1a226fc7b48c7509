#include "modINIFiles.h"

#include "ProfileFile.h"
#include "TrimSpaces.h"

QString modINIFiles::readINIString(const QString& section, const QString& key, const QString& defaultValue,
                                   const QString& file)
{
    return ProfileFile(file).readString(section, key, defaultValue, 512);
}

bool modINIFiles::writeINIString(const QString& section, const QString& key, const QString& value, const QString& file)
{
    return ProfileFile(file).writeString(section, key, trimSpaces(value));
}
