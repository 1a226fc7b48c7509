#pragma once

#include "CommServer.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// Takes messages over TCP: a client writes one InboundMessage JSON object per line and
// reads one line back per message, {"ok":true,"key":"..."} or {"ok":false,"error":"..."}.
// Lines are bounded; a client that sends a longer one is dropped.
class CommTcpServer : public QObject, public CommServer {
    Q_OBJECT
public:
    // Clients on the network reach it; tests pass the loopback address.
    explicit CommTcpServer(QHostAddress address = QHostAddress::Any);
    ~CommTcpServer() override;

    void setManager(const std::shared_ptr<CommSMSManager>& manager) override;
    // The port as decimal digits, 1 to 65535.
    bool start(const QString& port) override;
    void stop() override;
    bool isRunning() const override { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }

    static constexpr int maxLineLength = 8192;
    static constexpr int maxClients = 32;

private:
    void accept();
    void readClient(QTcpSocket* socket);
    QByteArray answer(const QByteArray& line);

    QHostAddress m_address;
    QTcpServer m_server;
    std::weak_ptr<CommSMSManager> m_manager;
};
