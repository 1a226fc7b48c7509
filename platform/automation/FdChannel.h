#pragma once

#include "LineChannel.h"

class QSocketNotifier;

// A line channel over two file descriptors (pipe ends), driven by the event loop. Writes are
// buffered and never block, so two peers writing long lines at each other cannot deadlock.
// The descriptors are owned and closed with the channel. A peer that goes away shows as the
// end of the channel: SIGPIPE is ignored from the first channel on, as Qt does for pipes.
class FdChannel : public LineChannel {
    Q_OBJECT
public:
    FdChannel(int readFd, int writeFd, QObject* parent = nullptr);
    ~FdChannel() override;

protected:
    void write(const QByteArray& bytes) override;
    void closeTransport() override;

private:
    void readAvailable();
    void flushSome();
    void stopReading();
    void releaseDescriptors();

    int m_readFd;
    int m_writeFd;
    QSocketNotifier* m_readNotifier;
    QSocketNotifier* m_writeNotifier;
    QByteArray m_outgoing;
};
