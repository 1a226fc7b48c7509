#include "FrameworkSettings.h"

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
    return value(QStringLiteral("Stores/Offline"), dataFolder() + QStringLiteral("Offline/Movements.json")).toString();
}

int transferPauseMs()
{
    return qBound(0, value(QStringLiteral("Transfer/PauseMs"), 150).toInt(), 5000);
}

} // namespace FrameworkSettings
