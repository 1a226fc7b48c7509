#include "ToolSettings.h"

#include "PlainFile.h"
#include "PrivateFolder.h"

#include <QSettings>
#include <QStandardPaths>

namespace {
const QString keyName = QStringLiteral("Encrypter/Key");

// The file holds the suite's shared cipher key: its owner alone reads it. Made 0600
// before the first write (the settings' atomic save keeps the mode of the file it
// replaces), and an older file readable by others is tightened.
void keepPrivate(bool create)
{
    const QString path = ToolSettings::filePath();
    if (create && PrivateFolder::makePathFor(path))
        PrivateFolder::makePrivateFile(path);
    else
        PrivateFolder::restrictFile(path);
}
}

namespace ToolSettings {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Verno/Dunmere.ini");
}

QString encrypterKey()
{
    keepPrivate(false);
    // Only a plain file: a pipe in its place would hold the tool waiting for a writer.
    if (!PlainFile::isPlainOrMissing(filePath()))
        return {};
    return QSettings(filePath(), QSettings::IniFormat).value(keyName).toString();
}

void setEncrypterKey(const QString& key)
{
    keepPrivate(true);
    if (!PlainFile::isPlainOrMissing(filePath()))
        return;
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(keyName, key);
    settings.sync();
    keepPrivate(false);
}

} // namespace ToolSettings
