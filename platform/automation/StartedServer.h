#pragma once

#include <QString>

#include <utility>

// The process of a single-use class started before its object is asked for, as its two
// pipe ends. Ends nobody made an object on are closed with it: the server reads the end of
// its input and goes.
class StartedServer {
public:
    StartedServer(QString progId, int readFd, int writeFd);
    StartedServer(StartedServer&& other) noexcept;
    StartedServer& operator=(StartedServer&& other) noexcept;
    StartedServer(const StartedServer&) = delete;
    StartedServer& operator=(const StartedServer&) = delete;
    ~StartedServer();

    const QString& progId() const { return m_progId; }
    // The read and the write end, the caller's to close from then on.
    std::pair<int, int> take();

private:
    void close();

    QString m_progId;
    int m_readFd = -1;
    int m_writeFd = -1;
};
