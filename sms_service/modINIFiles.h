#pragma once

#include <QString>

// The settings file's profile-string access.
namespace modINIFiles {

// The key's value, or the default when the key or the file is missing; a key present
// with an empty value gives an empty text. At most 511 characters.
QString readINIString(const QString& section, const QString& key, const QString& defaultValue, const QString& file);
// Writes the value trimmed of leading and trailing spaces; True when it was written.
bool writeINIString(const QString& section, const QString& key, const QString& value, const QString& file);

} // namespace modINIFiles
