#include "ServerSettings.h"

#include "PrivateFolder.h"
#include "RaisedError.h"
#include "SecretProtector.h"
#include "TrimSpaces.h"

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
    PrivateFolder::makePathFor(m_file.path());
    return m_file.writeString(section, key, value);
}

QString ServerSettings::pin() const
{
    return SecretProtector().unprotect(text(QStringLiteral("Kylix"), QStringLiteral("PINCode"), {}));
}

bool ServerSettings::setPin(const QString& pin) const
{
    QString stored;
    try {
        stored = SecretProtector().protect(pin);
    } catch (const RaisedError& e) {
        qWarning("Pellary10: the PIN cannot be protected: %s", qUtf8Printable(e.description));
        return false;
    }
    return setText(QStringLiteral("Kylix"), QStringLiteral("PINCode"), stored);
}

QString ServerSettings::guardCode() const
{
    return text(QStringLiteral("Message"), QStringLiteral("GuardCode"), QStringLiteral("Tolvek"));
}

QHostAddress ServerSettings::listenAddress() const
{
    const QString text = trimSpaces(this->text(QStringLiteral("TcpServer"), QStringLiteral("ListenAddress"), {}));
    const QHostAddress address(text);
    if (!text.isEmpty() && address.isNull())
        qWarning("Pellary10: TcpServer/ListenAddress \"%s\" is no address; listening on loopback", qUtf8Printable(text));
    return address.isNull() ? QHostAddress(QHostAddress::LocalHost) : address;
}

QString ServerSettings::clientSecret() const
{
    return SecretProtector().unprotect(text(QStringLiteral("TcpServer"), QStringLiteral("Secret"), {}));
}

bool ServerSettings::engineRan() const
{
    return number(QStringLiteral("Engine"), QStringLiteral("Running"), 0) == 1;
}

bool ServerSettings::setEngineRan(bool running) const
{
    return setText(QStringLiteral("Engine"), QStringLiteral("Running"), running ? QStringLiteral("1") : QStringLiteral("0"));
}
