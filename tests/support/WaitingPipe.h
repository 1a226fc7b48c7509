#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe in place of a file. Opening a pipe waits for its other end, and reading
// one waits for a writer: a step that should refuse it runs under a guard that, after a
// while, gives it an other end for a moment, again and again, so that a step that waits
// shows as a failed expectation instead of a test that never ends.
class WaitingPipe {
public:
    explicit WaitingPipe(QString path) : m_path(std::move(path))
    {
        m_made = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
    }

    bool made() const { return m_made; }
    const QString& path() const { return m_path; }
    // Still the pipe, not a file put in its place.
    bool isPipe() const
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(m_path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

    // Runs the step; false when it waited on the pipe and had to be let go.
    bool runsWithoutWaiting(const std::function<void()>& step) const
    {
        using namespace std::chrono_literals;
        std::atomic<bool> done{false};
        bool letGo = false;
        std::thread guard([&] {
            for (int i = 0; i < 300 && !done; ++i)
                std::this_thread::sleep_for(10ms);
            const QByteArray name = QFile::encodeName(m_path);
            while (!done) {
                if (!letGo)
                    std::signal(SIGPIPE, SIG_IGN); // a writer let go may write once the end is gone
                letGo = true;
                const int end = ::open(name.constData(), O_RDWR | O_NONBLOCK);
                std::this_thread::sleep_for(50ms);
                if (end >= 0)
                    ::close(end);
            }
        });
        step();
        done = true;
        guard.join();
        return !letGo;
    }

private:
    QString m_path;
    bool m_made = false;
};
