#include "ServerSettings.h"

#include "SecretProtector.h"

#include <QDir>
#include <QStandardPaths>

QString ServerSettings::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Verno/Pellary10.ini");
}

ServerSettings::ServerSettings(QString path)
    : m_file(std::move(path))
{
}

QString ServerSettings::text(const QString& section, const QString& key, const QString& defaultValue) const
{
    return m_file.readString(section, key, defaultValue);
}

int ServerSettings::number(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    const int value = text(section, key, QString::number(defaultValue)).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool ServerSettings::setText(const QString& section, const QString& key, const QString& value) const
{
    QDir().mkpath(QFileInfo(m_file.path()).absolutePath());
    return m_file.writeString(section, key, value);
}

QString ServerSettings::pin() const
{
    return SecretProtector().unprotect(text(QStringLiteral("Kylix"), QStringLiteral("PINCode"), {}));
}

bool ServerSettings::setPin(const QString& pin) const
{
    return setText(QStringLiteral("Kylix"), QStringLiteral("PINCode"), SecretProtector().protect(pin));
}

QString ServerSettings::guardCode() const
{
    return text(QStringLiteral("Message"), QStringLiteral("GuardCode"), QStringLiteral("Tolvek"));
}
