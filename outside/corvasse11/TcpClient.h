#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

// One client's connection, on its own socket descriptor so that the server sees what Qt's
// sockets hide: the end of the client's input while its answers still go out (a client that
// shuts down its sending side after its last line), and the answers waiting in the kernel's
// send queue for a client that does not read.
class TcpClient : public QObject {
    Q_OBJECT
public:
    // Takes the connected, non-blocking descriptor.
    TcpClient(int descriptor, const QHostAddress& peer, quint64 serial, QObject* parent);
    ~TcpClient() override;
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    const QHostAddress& peer() const { return m_peer; }
    // In the order the connections came.
    quint64 serial() const { return m_serial; }

    // Reads what waits in the socket while fewer than limit bytes are held; false when the
    // connection broke.
    bool receive(qint64 limit);
    // Takes the next whole line, its newline included; false when none is complete.
    bool takeLine(QByteArray& line);
    void dropInput() { m_in.clear(); }
    bool hasLine() const { return m_in.contains('\n'); }
    qint64 held() const { return m_in.size(); }
    bool isOpen() const { return m_fd >= 0; }
    // The client has shut down its sending side (or closed).
    bool inputEnded() const { return m_inputEnded; }
    void setReading(bool on);

    // Hands the bytes to the socket; what it cannot take now goes out as it drains.
    void send(const QByteArray& bytes);
    qint64 unsent() const { return m_out.size(); }
    // What the client has not read yet as far as this side knows: what is held here and what
    // waits in the socket's send queue.
    qint64 unread() const;
    // Once everything is sent, the sending side is shut down.
    void finishSending();
    // Closes the connection now and lets the object go.
    void cut();

    // Kept by the server.
    bool authenticated = false;
    bool leaving = false;
    bool answeredLine = false;
    QTimer deadline;

signals:
    void readable();
    // Everything held here was handed to the socket.
    void sent();

private:
    void flush();

    int m_fd;
    QHostAddress m_peer;
    quint64 m_serial;
    QSocketNotifier m_read;
    QSocketNotifier m_write;
    QByteArray m_in;
    QByteArray m_out;
    bool m_inputEnded = false;
    bool m_finishing = false;
};
