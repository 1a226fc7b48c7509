#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

// A listening local (Unix domain, stream) socket, driven by the event loop: the socket
// transport of multi-use servers, on plain descriptors so that the suite's programs need
// no Qt Network. The socket file goes with the listener.
class LocalSocketListener : public QObject {
    Q_OBJECT
public:
    explicit LocalSocketListener(QObject* parent = nullptr);
    ~LocalSocketListener() override;

    // Listens at path, replacing a socket file that a server which died left there; the
    // socket is for its user alone (0700). False with the reason in error.
    bool listen(const QString& path, QString& error);

    // A connected descriptor (close-on-exec), or -1: nothing listens there.
    static int connectTo(const QString& path);

signals:
    // A client connected; the receiver owns the descriptor.
    void accepted(int descriptor);

private:
    void acceptPending();

    int m_fd = -1;
    QString m_path;
    QSocketNotifier* m_notifier = nullptr;
};
