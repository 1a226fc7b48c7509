#include "ToolSettings.h"

#include "PrivateFolder.h"

#include <QFileInfo>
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

// Only a plain file is read or written: a pipe in its place would hold the tool waiting for
// a writer. Anything else counts as a file that cannot be read.
bool isPlainOrMissing()
{
    const QFileInfo info(ToolSettings::filePath());
    return !info.exists() || info.isFile();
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
    if (!isPlainOrMissing())
        return {};
    return QSettings(filePath(), QSettings::IniFormat).value(keyName).toString();
}

void setEncrypterKey(const QString& key)
{
    keepPrivate(true);
    if (!isPlainOrMissing())
        return;
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(keyName, key);
    settings.sync();
    keepPrivate(false);
}

} // namespace ToolSettings
