#pragma once

#include "CommServer.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// Takes messages over TCP: a client writes one InboundMessage JSON object per line and
// reads one line back per message, {"ok":true,"key":"..."} or {"ok":false,"error":"..."}.
// Lines are bounded; a client that sends a longer one is dropped.
//
// It listens on the loopback address unless told another. A client from another address
// first presents the shared secret, {"secret":"..."} (answered {"ok":true}); until then
// nothing it sends is queued, and a wrong secret, or any other line, ends the connection.
// With no secret set, such clients are refused. A connection that gets no line answered for
// idleTimeoutMs (it sends none, or leaves maxUnsentAnswers unread) is closed; one peer
// address holds at most maxClientsPerPeer connections, and the last of the maxClients
// connections is kept for loopback clients.
class CommTcpServer : public QObject, public CommServer {
    Q_OBJECT
public:
    explicit CommTcpServer(QHostAddress address = QHostAddress::LocalHost);
    ~CommTcpServer() override;

    // Applies from the next start.
    void setListenAddress(const QHostAddress& address) { m_address = address; }
    void setSecret(const QString& secret) { m_secret = secret; }

    void setManager(const std::shared_ptr<CommSMSManager>& manager) override;
    // The port as decimal digits, 1 to 65535.
    bool start(const QString& port) override;
    void stop() override;
    bool isRunning() const override { return m_server.isListening(); }
    QString where() const override { return isRunning() ? QString::number(port()) : QString(); }
    quint16 port() const { return m_server.serverPort(); }

    // The longest line, its newline not counted.
    static constexpr int maxLineLength = 8192;
    static constexpr int maxClients = 32;
    static constexpr int maxClientsPerPeer = 4;
    // Answers a client has not read yet; beyond them its lines wait.
    static constexpr int maxUnsentAnswers = 64 * 1024;
    int idleTimeoutMs = 60000;

private:
    void accept();
    // Answers the whole lines that arrived; true when it answered one and the client stays.
    bool readClient(QTcpSocket* socket);
    QByteArray answer(QTcpSocket* socket, const QByteArray& line);
    QByteArray authenticate(QTcpSocket* socket, const QByteArray& line);
    bool roomFor(const QTcpSocket* newcomer) const;
    QList<QTcpSocket*> clients() const;
    // Answers a refused client and lets it go; cuts it at once when maxClients refused
    // ones are still on their way out.
    void refuse(QTcpSocket* socket, const QByteArray& reply);
    int othersLeaving(const QTcpSocket* socket) const;

    QHostAddress m_address;
    QString m_secret;
    QTcpServer m_server;
    std::weak_ptr<CommSMSManager> m_manager;
};
