#pragma once

#include "SerialAddress.h"

#include <QByteArray>
#include <QDeadlineTimer>

// A serial device in raw mode (8N1, no flow control, no echo), read and written without
// blocking past a deadline. Only terminals are opened: a parameter that names a plain
// file or a pipe is refused before anything is written to it.
class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // False when the device cannot be opened or set up; the reason goes to the log.
    bool open(const SerialAddress& address);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // False when not all could be written by the deadline.
    bool write(const QByteArray& data, QDeadlineTimer deadline);

    enum class Read { Data, TimedOut, Failed };
    // Appends what arrives, waiting at most until the deadline for the first byte.
    Read readSome(QByteArray& into, QDeadlineTimer deadline);
    // Drops whatever waits to be read.
    void discardInput();

private:
    int m_fd = -1;
};
