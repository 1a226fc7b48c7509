#include "TcpClient.h"

#include <algorithm>
#include <cerrno>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

TcpClient::TcpClient(int descriptor, const QHostAddress& peer, quint64 serial, QObject* parent)
    : QObject(parent)
    , m_fd(descriptor)
    , m_peer(peer)
    , m_serial(serial)
    , m_read(descriptor, QSocketNotifier::Read)
    , m_write(descriptor, QSocketNotifier::Write)
{
    deadline.setSingleShot(true);
    m_write.setEnabled(false);
    connect(&m_read, &QSocketNotifier::activated, this, &TcpClient::readable);
    connect(&m_write, &QSocketNotifier::activated, this, &TcpClient::flush);
}

TcpClient::~TcpClient()
{
    m_read.setEnabled(false);
    m_write.setEnabled(false);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TcpClient::receive(qint64 limit)
{
    char buffer[16384];
    while (!m_inputEnded && m_in.size() < limit) {
        const qint64 room = std::min<qint64>(sizeof buffer, limit - m_in.size());
        const ssize_t n = ::recv(m_fd, buffer, static_cast<size_t>(room), 0);
        if (n > 0) {
            m_in.append(buffer, n);
            continue;
        }
        if (n == 0) {
            m_inputEnded = true;
            m_read.setEnabled(false);
            break;
        }
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    return true;
}

bool TcpClient::takeLine(QByteArray& line)
{
    const qsizetype end = m_in.indexOf('\n');
    if (end < 0)
        return false;
    line = m_in.left(end + 1);
    m_in.remove(0, end + 1);
    return true;
}

void TcpClient::setReading(bool on)
{
    m_read.setEnabled(on && !m_inputEnded && m_fd >= 0);
}

void TcpClient::send(const QByteArray& bytes)
{
    m_out += bytes;
    flush();
}

void TcpClient::flush()
{
    while (!m_out.isEmpty() && m_fd >= 0) {
        const ssize_t n = ::send(m_fd, m_out.constData(), static_cast<size_t>(m_out.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            m_out.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_write.setEnabled(true);
            return;
        }
        // The client is gone: nothing it has not read will reach it.
        cut();
        return;
    }
    m_write.setEnabled(false);
    if (m_fd < 0)
        return;
    if (m_finishing)
        ::shutdown(m_fd, SHUT_WR);
    emit sent();
}

qint64 TcpClient::unread() const
{
    int queued = 0;
    if (m_fd < 0 || ::ioctl(m_fd, SIOCOUTQ, &queued) != 0)
        queued = 0;
    return m_out.size() + queued;
}

void TcpClient::finishSending()
{
    m_finishing = true;
    if (m_out.isEmpty() && m_fd >= 0)
        ::shutdown(m_fd, SHUT_WR);
}

void TcpClient::cut()
{
    if (m_fd < 0)
        return;
    m_read.setEnabled(false);
    m_write.setEnabled(false);
    deadline.stop();
    ::close(m_fd);
    m_fd = -1;
    deleteLater();
}
