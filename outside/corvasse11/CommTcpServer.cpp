#include "CommTcpServer.h"

#include "CommGlobal.h"
#include "CommSMSManager.h"
#include "InboundMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>

namespace {
// Socket properties: the client may queue; it was refused and is on its way out.
const char* const authenticated = "authenticated";
const char* const leaving = "leaving";

QByteArray replyLine(const QJsonObject& reply)
{
    return QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray failure(const QString& error)
{
    return replyLine(QJsonObject { { "ok", false }, { "error", error } });
}

void drop(QTcpSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}
}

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

QList<QTcpSocket*> CommTcpServer::clients() const
{
    QList<QTcpSocket*> result;
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
        if (!socket->property(leaving).toBool() && socket->state() == QAbstractSocket::ConnectedState)
            result.append(socket);
    return result;
}

bool CommTcpServer::roomFor(const QTcpSocket* newcomer) const
{
    QList<QTcpSocket*> open = clients();
    open.removeOne(newcomer);
    const QHostAddress peer = newcomer->peerAddress();
    if (peer.isLoopback())
        return open.size() < maxClients;
    // The last slot is kept for the machine's own clients.
    if (open.size() >= maxClients - 1)
        return false;
    const auto samePeer = std::count_if(open.begin(), open.end(),
                                        [&](const QTcpSocket* s) { return s->peerAddress().isEqual(peer); });
    return samePeer < maxClientsPerPeer;
}

int CommTcpServer::othersLeaving(const QTcpSocket* socket) const
{
    int n = 0;
    for (const QTcpSocket* other : m_server.findChildren<QTcpSocket*>())
        if (other != socket && other->property(leaving).toBool() && other->state() != QAbstractSocket::UnconnectedState)
            ++n;
    return n;
}

void CommTcpServer::refuse(QTcpSocket* socket, const QByteArray& reply)
{
    // Refused clients that keep their end open would each hold a descriptor for a while:
    // past a few of them the others are cut at once.
    if (othersLeaving(socket) >= maxClients) {
        drop(socket);
        return;
    }
    socket->setProperty(leaving, true);
    // Only the sending side is closed once the answer is out: a client still writing its
    // line reads the answer instead of a reset connection. It goes when the client
    // closes, or after a few seconds.
    auto closeSending = [socket] {
        if (socket->bytesToWrite() == 0)
            ::shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, closeSending);
    socket->write(reply);
    socket->flush();
    closeSending();
    QTimer::singleShot(5000, socket, [socket] { drop(socket); });
}

void CommTcpServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (!roomFor(socket)) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readClient(socket); });
            refuse(socket, failure(QStringLiteral("too many connections")));
            continue;
        }
        socket->setProperty(authenticated, socket->peerAddress().isLoopback());
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] { drop(socket); });
        idle->start(idleTimeoutMs);
        // Only a whole line answered counts as activity: a peer that trickles a byte now and
        // then would otherwise hold its slot, one that never presents its secret too, and so
        // would one that does not read its answers.
        const auto serve = [this, socket, idle] {
            if (readClient(socket))
                idle->start(idleTimeoutMs);
        };
        // Lines wait in a bounded buffer while answers wait for the peer: it is read again
        // as they go out.
        socket->setReadBufferSize(4 * (maxLineLength + 2));
        connect(socket, &QTcpSocket::readyRead, this, serve);
        connect(socket, &QTcpSocket::bytesWritten, this, serve);
    }
}

bool CommTcpServer::readClient(QTcpSocket* socket)
{
    if (socket->property(leaving).toBool()) {
        socket->readAll();
        return false;
    }
    bool answered = false;
    while (!socket->property(leaving).toBool() && socket->canReadLine() && socket->bytesToWrite() < maxUnsentAnswers) {
        // The line and its newline.
        const QByteArray line = socket->readLine(maxLineLength + 2);
        if (!line.endsWith('\n')) {
            drop(socket);
            return false;
        }
        const QByteArray reply = answer(socket, line.trimmed());
        if (socket->property(leaving).toBool()) {
            refuse(socket, reply);
            return false;
        }
        socket->write(reply);
        answered = true;
    }
    if (!socket->canReadLine() && socket->bytesAvailable() > maxLineLength) {
        drop(socket);
        return false;
    }
    return answered;
}

QByteArray CommTcpServer::authenticate(QTcpSocket* socket, const QByteArray& line)
{
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    if (!m_secret.isEmpty() && o.value("secret").isString()
        && CommGlobal::sameSecret(o.value("secret").toString(), m_secret)) {
        socket->setProperty(authenticated, true);
        return replyLine(QJsonObject { { "ok", true } });
    }
    socket->setProperty(leaving, true);
    return failure(QStringLiteral("not authenticated: present the secret first"));
}

QByteArray CommTcpServer::answer(QTcpSocket* socket, const QByteArray& line)
{
    if (!socket->property(authenticated).toBool())
        return authenticate(socket, line);
    QString error;
    const auto manager = m_manager.lock();
    auto message = InboundMessage::parse(line, QStringLiteral("TCP"), error);
    if (!manager)
        error = QStringLiteral("no manager");
    else if (message && !manager->sendMessage(message))
        error = manager->lastError();
    if (!error.isEmpty() || !message)
        return failure(error);
    return replyLine(QJsonObject { { "ok", true }, { "key", message->Key() } });
}
