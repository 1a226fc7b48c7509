#pragma once

#include "LineChannel.h"

class QLocalSocket;

// A line channel over a connected local socket, which it owns.
class SocketChannel : public LineChannel {
    Q_OBJECT
public:
    explicit SocketChannel(QLocalSocket* socket, QObject* parent = nullptr);
    ~SocketChannel() override;

protected:
    void write(const QByteArray& bytes) override;
    void closeTransport() override;

private:
    QLocalSocket* m_socket;
};
