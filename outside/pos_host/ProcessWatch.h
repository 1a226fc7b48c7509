#pragma once

#include <QtGlobal>

// Waits for the end of a process that is not a child of this one (an automation server).
// The process is taken hold of when the watch is made, so a later reuse of its id cannot
// be mistaken for it.
class ProcessWatch {
public:
    explicit ProcessWatch(qint64 pid);
    ~ProcessWatch();
    ProcessWatch(const ProcessWatch&) = delete;
    ProcessWatch& operator=(const ProcessWatch&) = delete;

    // Blocks until the process has ended (at once when it had ended before the watch).
    void waitForEnd();

private:
    qint64 m_pid;
    int m_fd;
};
