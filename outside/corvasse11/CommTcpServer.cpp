#include "CommTcpServer.h"

#include "CommSMSManager.h"
#include "InboundMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>

CommTcpServer::CommTcpServer(QHostAddress address)
    : m_address(std::move(address))
{
    connect(&m_server, &QTcpServer::newConnection, this, &CommTcpServer::accept);
}

CommTcpServer::~CommTcpServer()
{
    stop();
}

void CommTcpServer::setManager(const std::shared_ptr<CommSMSManager>& manager)
{
    m_manager = manager;
}

bool CommTcpServer::start(const QString& port)
{
    stop();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString text = port.trimmed();
    if (!digits.match(text).hasMatch())
        return false;
    const int number = text.toInt();
    if (number < 1 || number > 65535)
        return false;
    return m_server.listen(m_address, static_cast<quint16>(number));
}

void CommTcpServer::stop()
{
    m_server.close();
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
        socket->abort();
}

void CommTcpServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (m_server.findChildren<QTcpSocket*>().size() > maxClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readClient(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void CommTcpServer::readClient(QTcpSocket* socket)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(maxLineLength + 1);
        if (!line.endsWith('\n')) {
            socket->abort();
            return;
        }
        socket->write(answer(line.trimmed()) + '\n');
    }
    if (socket->bytesAvailable() > maxLineLength)
        socket->abort();
}

QByteArray CommTcpServer::answer(const QByteArray& line)
{
    QJsonObject reply;
    QString error;
    const auto manager = m_manager.lock();
    auto message = InboundMessage::parse(line, QStringLiteral("TCP"), error);
    if (!manager)
        error = QStringLiteral("no manager");
    else if (message && !manager->sendMessage(message))
        error = QStringLiteral("not queued");
    if (error.isEmpty() && message) {
        reply.insert("ok", true);
        reply.insert("key", message->Key());
    } else {
        reply.insert("ok", false);
        reply.insert("error", error);
    }
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}
