#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

#include <pty.h>
#include <poll.h>
#include <unistd.h>

// An AT-command modem on a pseudo-terminal, answered from a thread of its own (the
// device under test blocks while it waits for answers).
class ModemSimulator {
public:
    struct Sent {
        QByteArray phone;
        QByteArray text;
    };

    explicit ModemSimulator(QByteArray pin = {}, bool silent = false)
        : m_pin(std::move(pin)), m_silent(silent)
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0)
            m_path = QString::fromLocal8Bit(name);
        m_thread = std::thread([this] { run(); });
    }
    ~ModemSimulator()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_master);
        ::close(m_slave);
    }

    QString path() const { return m_path; }
    QList<Sent> sent() const
    {
        std::lock_guard lock(m_mutex);
        return m_sent;
    }
    QList<QByteArray> commands() const
    {
        std::lock_guard lock(m_mutex);
        return m_commands;
    }
    std::atomic<bool> refuseSend { false };

private:
    void reply(const QByteArray& text) { [[maybe_unused]] auto n = ::write(m_master, text.constData(), text.size()); }

    void handle(const QByteArray& line)
    {
        {
            std::lock_guard lock(m_mutex);
            m_commands.append(line);
        }
        if (m_silent)
            return;
        if (line == "AT+CPIN?") {
            reply(m_pin.isEmpty() || m_unlocked ? "\r\n+CPIN: READY\r\n\r\nOK\r\n" : "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n");
        } else if (line.startsWith("AT+CPIN=")) {
            m_unlocked = line == "AT+CPIN=\"" + m_pin + '"';
            reply(m_unlocked ? "\r\nOK\r\n" : "\r\n+CME ERROR: 16\r\n");
        } else if (line.startsWith("AT+CMGS=\"")) {
            m_phone = line.mid(9, line.size() - 10);
            m_inBody = true;
            reply("\r\n> ");
        } else if (line == "AT+CGMI") {
            reply("\r\nSimulated\r\n\r\nOK\r\n");
        } else {
            reply("\r\nOK\r\n");
        }
    }

    void run()
    {
        QByteArray buffer;
        while (!m_stop) {
            pollfd p { m_master, POLLIN, 0 };
            if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
                continue;
            char chunk[256];
            const ssize_t n = ::read(m_master, chunk, sizeof chunk);
            if (n <= 0)
                continue;
            buffer.append(chunk, n);
            for (;;) {
                if (m_inBody) {
                    const qsizetype end = buffer.indexOf('\x1a');
                    if (end < 0)
                        break;
                    {
                        std::lock_guard lock(m_mutex);
                        m_sent.append({ m_phone, buffer.left(end) });
                    }
                    buffer.remove(0, end + 1);
                    m_inBody = false;
                    reply(refuseSend ? "\r\n+CMS ERROR: 500\r\n" : "\r\n+CMGS: 1\r\n\r\nOK\r\n");
                    continue;
                }
                const qsizetype end = buffer.indexOf('\r');
                if (end < 0)
                    break;
                const QByteArray line = buffer.left(end).trimmed();
                buffer.remove(0, end + 1);
                if (!line.isEmpty())
                    handle(line);
            }
        }
    }

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QByteArray m_pin;
    bool m_silent;
    bool m_unlocked = false;
    bool m_inBody = false;
    QByteArray m_phone;
    mutable std::mutex m_mutex;
    QList<Sent> m_sent;
    QList<QByteArray> m_commands;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};
