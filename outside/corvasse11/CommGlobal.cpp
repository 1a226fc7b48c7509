#include "CommGlobal.h"

#include "CommFileServer.h"
#include "CommKylixDevice.h"
#include "CommMessage.h"
#include "CommSMSManager.h"
#include "CommTcpServer.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

std::shared_ptr<CommKylixDevice> CommGlobal::createKylixDevice()
{
    return std::make_shared<CommKylixDevice>();
}

std::shared_ptr<CommSMSManager> CommGlobal::createSMSManager()
{
    return std::make_shared<CommSMSManager>();
}

std::shared_ptr<CommServer> CommGlobal::createFileServer()
{
    return std::make_shared<CommFileServer>();
}

std::shared_ptr<CommTcpServer> CommGlobal::createTcpServer()
{
    // CORVASSE_TCP_LISTEN narrows the address clients reach it on (127.0.0.1, say).
    const QString address = qEnvironmentVariable("CORVASSE_TCP_LISTEN");
    return std::make_shared<CommTcpServer>(address.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(address));
}

QString CommGlobal::acceptedGuardCode()
{
    const QString configured = qEnvironmentVariable("CORVASSE_GUARD_CODE");
    return configured.isEmpty() ? QStringLiteral("Tolvek") : configured;
}

QString CommGlobal::stampOf(const CommMessage& m, const QString& guardCode)
{
    QByteArray fields;
    for (const QString& f : { m.Origin, m.Phone, m.Text, m.DeliveryDate.toString(Qt::ISODateWithMs) })
        fields += f.toUtf8().toBase64() + '|';
    fields += m.LogIfSuccessful ? '1' : '0';
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(fields, guardCode.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void CommGlobal::stampMessage(CommMessage& message, const QString& guardCode)
{
    message.m_stamp = guardCode == acceptedGuardCode() ? stampOf(message, guardCode) : QString();
}

bool CommGlobal::stampIsValid(const CommMessage& message)
{
    return !message.m_stamp.isEmpty() && message.m_stamp == stampOf(message, acceptedGuardCode());
}
