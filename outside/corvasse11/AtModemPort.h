#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One AT-command session on a serial port (termios, raw 8N1). Every wait is bounded.
class AtModemPort {
public:
    enum class Reply { Ok, Error, Prompt, Timeout, PortLost };

    AtModemPort() = default;
    ~AtModemPort();
    AtModemPort(const AtModemPort&) = delete;
    AtModemPort& operator=(const AtModemPort&) = delete;

    // False when the port does not open or the speed is not a standard one.
    bool open(const QString& device, int baud);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // Writes command + CR and reads lines up to OK, ERROR (+CME/+CMS too) or, with
    // waitPrompt, the "> " prompt. Information lines (not the echo) land in lines.
    Reply command(const QByteArray& command, int timeoutMs, QList<QByteArray>* lines = nullptr,
                  bool waitPrompt = false);
    // Writes raw bytes (the message body and its Ctrl-Z) and waits as command does.
    Reply sendRaw(const QByteArray& bytes, int timeoutMs, QList<QByteArray>* lines = nullptr);

private:
    Reply readReply(const QByteArray& echo, int timeoutMs, QList<QByteArray>* lines, bool waitPrompt);
    bool writeAll(const QByteArray& bytes);

    int m_fd = -1;
    QByteArray m_pending;
};
