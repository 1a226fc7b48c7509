#include "SerialPort.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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
    // Two programs' commands interleaved on one modem garble both: the SMS service and the
    // SMS server may be set up for the same port.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        qWarning("gsm modem: %s is in use by another program", path.constData());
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

qsizetype SerialPort::writeSome(const QByteArray& data)
{
    if (m_fd < 0)
        return -1;
    for (;;) {
        const ssize_t n = ::write(m_fd, data.constData(), size_t(data.size()));
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN ? 0 : -1;
    }
}

SerialPort::Read SerialPort::readAvailable(QByteArray& into)
{
    if (m_fd < 0)
        return Read::Failed;
    Read result = Read::Nothing;
    // A bounded read per call: a device that talks without pause still lets the caller go on.
    for (int round = 0; round < 8;) {
        char buffer[512];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, n);
            result = Read::Data;
            ++round;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return result;
        return Read::Failed; // the device went away (0 at a hang-up, EIO on a closed terminal)
    }
    return result;
}

void SerialPort::discardInput()
{
    if (m_fd >= 0)
        ::tcflush(m_fd, TCIFLUSH);
}
