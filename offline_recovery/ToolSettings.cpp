#include "ToolSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace {
const QString keyName = QStringLiteral("Encrypter/Key");
}

namespace ToolSettings {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Verno/Dunmere.ini");
}

QString encrypterKey()
{
    return QSettings(filePath(), QSettings::IniFormat).value(keyName).toString();
}

void setEncrypterKey(const QString& key)
{
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(keyName, key);
    settings.sync();
}

} // namespace ToolSettings
