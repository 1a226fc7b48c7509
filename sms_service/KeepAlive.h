#pragma once

#include <QObject>

// The counted hold that keeps the server process alive: every client object holds it, the
// engine holds it from a client's start or queueing to the end of the next tick, and a tick
// of the running engine holds it while it runs. The server stays while held() has reported
// the count rose from zero and quits when released() reports it fell to zero.
class KeepAlive : public QObject {
    Q_OBJECT
public:
    static KeepAlive& process();

    void acquire();
    // Never below zero.
    void release();
    qint32 count() const { return m_count; }

signals:
    void held();
    void released();

private:
    qint32 m_count = 0;
};
