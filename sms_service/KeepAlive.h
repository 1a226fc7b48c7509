#pragma once

#include <QObject>

// The counted hold that keeps the server process alive: every client object holds it, and
// the engine holds it from a client's start or queueing to the end of the next tick. The
// server quits when released() reports the count fell to zero.
class KeepAlive : public QObject {
    Q_OBJECT
public:
    static KeepAlive& process();

    void acquire();
    // Never below zero.
    void release();
    qint32 count() const { return m_count; }

signals:
    void released();

private:
    qint32 m_count = 0;
};
