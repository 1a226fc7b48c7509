#pragma once

#include "CommSMSManager.h"
#include "CommServer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

class TcpClient;

// Takes messages over TCP: a client writes one InboundMessage JSON object per line and
// reads one line back per line, {"ok":true,"key":"..."} or {"ok":false,"error":"..."}, in
// order; an "ok" comes once the message is committed to the queue. Lines that arrive
// together share one commit. Every whole line sent before the client shuts down its sending
// side is answered before the server closes. Lines are bounded; a client that sends a longer
// one is dropped.
//
// It listens on the loopback address unless told another. A client from another address
// first presents the shared secret, {"secret":"..."} (answered {"ok":true}); until then
// nothing it sends is queued, and a wrong secret, or any other line, ends the connection.
// With no secret set, such clients are refused. After maxWrongSecrets failures an address
// is refused for secretLockoutMs, the right secret too; the log says so once per burst.
//
// A connection that completes no line within firstLineTimeoutMs, or gets no line answered
// for idleTimeoutMs, is closed. One that leaves more than maxUnread bytes of answers unread
// (counting the socket's send queue) is no longer read, and closed when it has not read
// them within unreadTimeoutMs. One peer address from the network holds at most
// maxClientsPerPeer connections and the last of the maxClients is kept for loopback
// clients; when all are taken, a newcomer takes the place of the oldest connection that has
// completed no line yet.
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
    bool isRunning() const override { return m_listener.isListening(); }
    QString where() const override { return isRunning() ? QString::number(port()) : QString(); }
    quint16 port() const { return m_listener.serverPort(); }

    // The longest line, its newline not counted.
    static constexpr int maxLineLength = 8192;
    static constexpr int maxClients = 32;
    static constexpr int maxClientsPerPeer = 4;
    static constexpr qint64 maxUnread = 64 * 1024;
    static constexpr int maxWrongSecrets = 3;
    int idleTimeoutMs = 60000;
    int firstLineTimeoutMs = 5000;
    int unreadTimeoutMs = 5000;
    int secretLockoutMs = 60000;

protected:
    // Whether a client from this address may queue without the secret.
    virtual bool trusted(const QHostAddress& peer) const { return peer.isLoopback(); }

private:
    class Listener : public QTcpServer {
    public:
        explicit Listener(CommTcpServer& owner) : m_owner(owner) {}

    protected:
        void incomingConnection(qintptr descriptor) override { m_owner.accept(static_cast<int>(descriptor)); }

    private:
        CommTcpServer& m_owner;
    };
    // Wrong secrets from one address.
    struct Strikes {
        int count = 0;
        QElapsedTimer last;
        bool lockedOut = false;
    };
    // What one client is answered in a pass: the reply, or the batch entry it waits for.
    struct Answer {
        QByteArray reply;
        qsizetype submission = -1;
    };

    void accept(int descriptor);
    bool makeRoom(const QHostAddress& peer);
    QList<TcpClient*> clients() const;
    // Serves every client with whole lines waiting, their messages in one commit.
    void serve();
    void answerLines(TcpClient* client, QList<Answer>& answers, std::vector<CommSMSManager::Submission>& batch);
    QByteArray authenticate(TcpClient* client, const QByteArray& line);
    // After a pass: reads on, waits for the client to read, or ends the connection.
    void resume(TcpClient* client);
    void watchUnread(TcpClient* client);
    // Answers a refused client and lets it go.
    void refuse(TcpClient* client, const QByteArray& reply);
    bool lockedOut(const QHostAddress& peer);
    void wrongSecret(const QHostAddress& peer);

    QHostAddress m_address;
    QString m_secret;
    Listener m_listener { *this };
    std::weak_ptr<CommSMSManager> m_manager;
    QList<QPointer<TcpClient>> m_ready;
    QTimer m_serve;
    quint64 m_serial = 0;
    QHash<QString, Strikes> m_strikes;
};
