#pragma once

#include <QtGlobal>

// Waits for the end of a process that is not a child of this one (an automation server).
// The process is taken hold of when the watch is made, so a later reuse of its id cannot
// be mistaken for it. How it ended is known when this process is its reaper: see
// becomeReaper.
class ProcessWatch {
public:
    struct End {
        bool known = false; // false: the process ended, how is not known
        int exitCode = 0;   // when it exited
        int signal = 0;     // when a signal ended it, else 0
        bool normal() const { return !known || (signal == 0 && exitCode == 0); }
    };

    explicit ProcessWatch(qint64 pid);
    ~ProcessWatch();
    ProcessWatch(const ProcessWatch&) = delete;
    ProcessWatch& operator=(const ProcessWatch&) = delete;

    // Makes this process the reaper of the processes its children leave behind (a server
    // started through an intermediate process), so a watch can tell how they ended.
    static void becomeReaper();

    // Blocks until the process has ended (at once when it had ended before the watch).
    End waitForEnd();

private:
    qint64 m_pid;
    int m_fd;
};
