#include "ProcessWatch.h"

#include <QThread>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

ProcessWatch::ProcessWatch(qint64 pid) : m_pid(pid), m_fd(pid > 0 ? int(::syscall(SYS_pidfd_open, pid_t(pid), 0)) : -1) {}

ProcessWatch::~ProcessWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ProcessWatch::waitForEnd()
{
    if (m_fd >= 0) {
        pollfd watched{m_fd, POLLIN, 0};
        while (::poll(&watched, 1, -1) < 0 && errno == EINTR) {
        }
        return;
    }
    // No process descriptor (an old kernel): ask whether the id still lives.
    while (m_pid > 0 && (::kill(pid_t(m_pid), 0) == 0 || errno == EPERM))
        QThread::msleep(200);
}
