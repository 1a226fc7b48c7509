#include "AtModemPort.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
speed_t speedOf(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    default: return B0;
    }
}
}

AtModemPort::~AtModemPort()
{
    close();
}

bool AtModemPort::open(const QString& device, int baud)
{
    close();
    const speed_t speed = speedOf(baud);
    if (speed == B0)
        return false;
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    termios tio {};
    if (!isatty(fd) || tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return false;
    }
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        ::close(fd);
        return false;
    }
    tcflush(fd, TCIOFLUSH);
    m_fd = fd;
    m_pending.clear();
    return true;
}

void AtModemPort::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_pending.clear();
}

bool AtModemPort::writeAll(const QByteArray& bytes)
{
    qsizetype done = 0;
    QDeadlineTimer deadline(2000);
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (deadline.hasExpired())
            return false;
        pollfd p { m_fd, POLLOUT, 0 };
        ::poll(&p, 1, 50);
    }
    return true;
}

AtModemPort::Reply AtModemPort::command(const QByteArray& command, int timeoutMs, QList<QByteArray>* lines,
                                        bool waitPrompt)
{
    if (m_fd < 0)
        return Reply::PortLost;
    m_pending.clear();
    if (!writeAll(command + '\r'))
        return Reply::PortLost;
    return readReply(command, timeoutMs, lines, waitPrompt);
}

AtModemPort::Reply AtModemPort::sendRaw(const QByteArray& bytes, int timeoutMs, QList<QByteArray>* lines)
{
    if (m_fd < 0)
        return Reply::PortLost;
    if (!writeAll(bytes))
        return Reply::PortLost;
    return readReply({}, timeoutMs, lines, false);
}

AtModemPort::Reply AtModemPort::readReply(const QByteArray& echo, int timeoutMs, QList<QByteArray>* lines,
                                          bool waitPrompt)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Whole lines first; the prompt has no line end.
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            if (line.isEmpty() || line == echo.trimmed())
                continue;
            if (line == "OK")
                return Reply::Ok;
            if (line == "ERROR" || line.startsWith("+CME ERROR") || line.startsWith("+CMS ERROR"))
                return Reply::Error;
            if (lines)
                lines->append(line);
        }
        if (waitPrompt && m_pending.trimmed().startsWith('>')) {
            m_pending.clear();
            return Reply::Prompt;
        }
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return Reply::Timeout;
        pollfd p { m_fd, POLLIN, 0 };
        const int ready = ::poll(&p, 1, static_cast<int>(qMin<qint64>(left, 100)));
        if (ready < 0 && errno != EINTR)
            return Reply::PortLost;
        if (ready > 0) {
            if (p.revents & (POLLERR | POLLNVAL))
                return Reply::PortLost;
            char buffer[512];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0)
                m_pending.append(buffer, n);
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                return Reply::PortLost;
            if (m_pending.size() > 64 * 1024)
                return Reply::PortLost;
        }
    }
}
