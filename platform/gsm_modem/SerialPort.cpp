#include "SerialPort.h"

#include <QFile>

#include <cerrno>
#include <cstring>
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
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B9600;
    }
}

int pollFor(int fd, short events, QDeadlineTimer deadline)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int wait = deadline.isForever() ? -1 : int(qMax<qint64>(0, deadline.remainingTime()));
        const int n = ::poll(&p, 1, wait);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n;
        return p.revents;
    }
}

} // namespace

SerialPort::~SerialPort()
{
    close();
}

bool SerialPort::open(const SerialAddress& address)
{
    close();
    const QByteArray path = QFile::encodeName(address.device);
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        qWarning("gsm modem: cannot open %s: %s", path.constData(), std::strerror(errno));
        return false;
    }
    termios tio{};
    if (!::isatty(fd) || ::tcgetattr(fd, &tio) != 0) {
        qWarning("gsm modem: %s is not a serial device", path.constData());
        ::close(fd);
        return false;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    tio.c_cc[VMIN] = 1; // with O_NONBLOCK: EAGAIN while nothing waits, 0 only at a hang-up
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speedOf(address.baud));
    ::cfsetospeed(&tio, speedOf(address.baud));
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        qWarning("gsm modem: cannot set up %s: %s", path.constData(), std::strerror(errno));
        ::close(fd);
        return false;
    }
    ::tcflush(fd, TCIOFLUSH);
    m_fd = fd;
    return true;
}

void SerialPort::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool SerialPort::write(const QByteArray& data, QDeadlineTimer deadline)
{
    qsizetype done = 0;
    while (m_fd >= 0 && done < data.size()) {
        const ssize_t n = ::write(m_fd, data.constData() + done, size_t(data.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        const int events = pollFor(m_fd, POLLOUT, deadline);
        if (events <= 0 || (events & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
    }
    return m_fd >= 0;
}

SerialPort::Read SerialPort::readSome(QByteArray& into, QDeadlineTimer deadline)
{
    if (m_fd < 0)
        return Read::Failed;
    for (;;) {
        char buffer[512];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, n);
            return Read::Data;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno != EAGAIN)
            return Read::Failed; // the device went away
        const int events = pollFor(m_fd, POLLIN, deadline);
        if (events == 0)
            return Read::TimedOut;
        if (events < 0 || (events & (POLLERR | POLLNVAL)) || ((events & POLLHUP) && !(events & POLLIN)))
            return Read::Failed;
    }
}

void SerialPort::discardInput()
{
    if (m_fd >= 0)
        ::tcflush(m_fd, TCIFLUSH);
}
