#pragma once

#include "SerialAddress.h"

#include <QByteArray>

// A serial device in raw mode (8N1, no flow control, no echo), opened non-blocking: reads
// and writes take what the device has room for at once and never wait. Only terminals are
// opened: a parameter that names a plain file or a pipe is refused before anything is
// written to it. An open port is held exclusively (flock): while one program has it open,
// another's open fails.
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
    // The descriptor to watch for readiness; -1 while closed.
    int descriptor() const { return m_fd; }

    // The number of bytes written now (0 while the device has no room), -1 on failure.
    qsizetype writeSome(const QByteArray& data);

    enum class Read { Data, Nothing, Failed };
    // Appends what has arrived; Failed once the device went away.
    Read readAvailable(QByteArray& into);
    // Drops whatever waits to be read.
    void discardInput();

private:
    int m_fd = -1;
};
