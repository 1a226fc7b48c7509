#include "CommGlobal.h"

#include "CommFileServer.h"
#include "CommKylixDevice.h"
#include "CommMessage.h"
#include "CommSMSManager.h"
#include "CommTcpServer.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <sodium.h>

std::shared_ptr<CommKylixDevice> CommGlobal::createKylixDevice()
{
    return std::make_shared<CommKylixDevice>();
}

std::shared_ptr<CommSMSManager> CommGlobal::createSMSManager()
{
    return createSMSManager(CommSMSManager::defaultQueueFile());
}

std::shared_ptr<CommSMSManager> CommGlobal::createSMSManager(const QString& queueFile)
{
    return std::make_shared<CommSMSManager>(queueFile);
}

std::shared_ptr<CommServer> CommGlobal::createFileServer()
{
    return std::make_shared<CommFileServer>();
}

std::shared_ptr<CommTcpServer> CommGlobal::createTcpServer()
{
    return std::make_shared<CommTcpServer>();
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

bool CommGlobal::sameSecret(const QString& a, const QString& b)
{
    // Digests first: equal lengths for the comparison, whatever the texts' lengths.
    const QByteArray x = QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray y = QCryptographicHash::hash(b.toUtf8(), QCryptographicHash::Sha256);
    return sodium_memcmp(x.constData(), y.constData(), static_cast<size_t>(x.size())) == 0;
}

void CommGlobal::stampMessage(CommMessage& message, const QString& guardCode)
{
    message.m_stamp = sameSecret(guardCode, acceptedGuardCode()) ? stampOf(message, guardCode) : QString();
}

bool CommGlobal::stampIsValid(const CommMessage& message)
{
    return !message.m_stamp.isEmpty() && message.m_stamp == stampOf(message, acceptedGuardCode());
}
