#include "ProcessWatch.h"

#include <QThread>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

ProcessWatch::ProcessWatch(qint64 pid) : m_pid(pid), m_fd(pid > 0 ? int(::syscall(SYS_pidfd_open, pid_t(pid), 0)) : -1) {}

ProcessWatch::~ProcessWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ProcessWatch::becomeReaper()
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

ProcessWatch::End ProcessWatch::waitForEnd()
{
    End end;
    siginfo_t info{};
    // Ours to reap (see becomeReaper): its id stays its own until then, and its status
    // tells how it ended.
    if (m_pid > 0 && ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
        int waited;
        while ((waited = ::waitid(P_PID, id_t(m_pid), &info, WEXITED)) != 0 && errno == EINTR) {
        }
        if (waited == 0) {
            end.known = true;
            if (info.si_code == CLD_EXITED)
                end.exitCode = info.si_status;
            else
                end.signal = info.si_status;
        }
        return end;
    }
    if (m_fd >= 0) {
        pollfd watched{m_fd, POLLIN, 0};
        while (::poll(&watched, 1, -1) < 0 && errno == EINTR) {
        }
        return end;
    }
    // No process descriptor (an old kernel): ask whether the id still lives.
    while (m_pid > 0 && (::kill(pid_t(m_pid), 0) == 0 || errno == EPERM))
        QThread::msleep(200);
    return end;
}
