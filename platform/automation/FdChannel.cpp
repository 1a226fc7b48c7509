#include "FdChannel.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

void setNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// A peer that went away must show as a write error, not end the process.
void ignoreBrokenPipes()
{
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        ::signal(SIGPIPE, SIG_IGN);
}

} // namespace

FdChannel::FdChannel(int readFd, int writeFd, QObject* parent)
    : LineChannel(parent), m_readFd(readFd), m_writeFd(writeFd)
{
    ignoreBrokenPipes();
    setNonBlocking(m_readFd);
    setNonBlocking(m_writeFd);
    m_readNotifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    m_writeNotifier = new QSocketNotifier(m_writeFd, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &FdChannel::readAvailable);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &FdChannel::flushSome);
}

FdChannel::~FdChannel()
{
    if (isOpen())
        closeTransport();
}

void FdChannel::readAvailable()
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(m_readFd, buffer, sizeof buffer);
        if (n > 0) {
            feed(QByteArray(buffer, n));
            if (!isOpen())
                return;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n == 0) {
            // The peer closed its sending side; it may still read the answers to what it sent.
            stopReading();
            inputHasEnded();
            return;
        }
        // A broken descriptor: what was queued for the peer still goes out.
        closeTransport();
        transportEnded();
        return;
    }
}

void FdChannel::write(const QByteArray& bytes)
{
    m_outgoing += bytes;
    flushSome();
}

void FdChannel::flushSome()
{
    while (!m_outgoing.isEmpty() && m_writeFd >= 0) {
        const ssize_t n = ::write(m_writeFd, m_outgoing.constData(), size_t(m_outgoing.size()));
        if (n > 0) {
            m_outgoing.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        m_outgoing.clear(); // the peer is gone
        releaseDescriptors();
        transportEnded();
        return;
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_outgoing.isEmpty());
}

void FdChannel::closeTransport()
{
    // The last answers must reach the peer before the end of input does.
    if (m_writeFd >= 0 && !m_outgoing.isEmpty()) {
        const int flags = ::fcntl(m_writeFd, F_GETFL);
        if (flags >= 0)
            ::fcntl(m_writeFd, F_SETFL, flags & ~O_NONBLOCK);
        qsizetype done = 0;
        while (done < m_outgoing.size()) {
            const ssize_t n = ::write(m_writeFd, m_outgoing.constData() + done, size_t(m_outgoing.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
    }
    m_outgoing.clear();
    releaseDescriptors();
}

void FdChannel::stopReading()
{
    // Deferred: this runs inside the notifier's own signal.
    if (m_readNotifier) {
        m_readNotifier->setEnabled(false);
        m_readNotifier->deleteLater();
        m_readNotifier = nullptr;
    }
    // A socket's one descriptor stays for the writes.
    if (m_readFd >= 0 && m_readFd != m_writeFd)
        ::close(m_readFd);
    m_readFd = -1;
}

void FdChannel::releaseDescriptors()
{
    // Deferred: this may run inside a notifier's own signal.
    for (QSocketNotifier* n : {m_readNotifier, m_writeNotifier}) {
        if (n) {
            n->setEnabled(false);
            n->deleteLater();
        }
    }
    m_readNotifier = m_writeNotifier = nullptr;
    if (m_readFd >= 0)
        ::close(m_readFd);
    if (m_writeFd >= 0 && m_writeFd != m_readFd)
        ::close(m_writeFd);
    m_readFd = m_writeFd = -1;
}
