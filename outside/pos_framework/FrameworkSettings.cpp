#include "FrameworkSettings.h"

#include "PrivateFolder.h"

#include <QSettings>
#include <QStandardPaths>

namespace FrameworkSettings {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Verno/PosFramework.ini");
}

QVariant value(const QString& key, const QVariant& fallback)
{
    return QSettings(filePath(), QSettings::IniFormat).value(key, fallback);
}

void setValue(const QString& key, const QVariant& value)
{
    // The file may hold the central connection: private of its own before the first write
    // (the settings' atomic save keeps the mode of the file it replaces).
    PrivateFolder::makePathFor(filePath());
    PrivateFolder::makePrivateFile(filePath());
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Verno/");
}

QString offlineStorePath()
{
    return value(QStringLiteral("Stores/Offline"), dataFolder() + QStringLiteral("Offline/Movements.db")).toString();
}

int transferPauseMs()
{
    return qBound(0, value(QStringLiteral("Transfer/PauseMs"), 150).toInt(), 5000);
}

} // namespace FrameworkSettings
