#include "ServerProcess.h"

#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace ServerProcess {

bool startPiped(const QString& executable, const QStringList& arguments, int& readFd, int& writeFd)
{
    int toServer[2], fromServer[2];
    if (::pipe2(toServer, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(fromServer, O_CLOEXEC) != 0) {
        ::close(toServer[0]);
        ::close(toServer[1]);
        return false;
    }
    // Everything the child needs is prepared before the fork: after it, only calls that
    // are safe in a forked copy of a threaded process.
    std::vector<QByteArray> strings{QFile::encodeName(executable)};
    for (const QString& a : arguments)
        strings.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t onPipes;
    ::posix_spawn_file_actions_init(&onPipes);
    ::posix_spawn_file_actions_adddup2(&onPipes, toServer[0], STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&onPipes, fromServer[1], STDOUT_FILENO);

    const pid_t child = ::fork();
    if (child == 0) {
        // The intermediate child ends at once, so the server is nobody's child to reap. It
        // spawns rather than forks: a second copy of the host's memory would only be dropped
        // again by the server's exec.
        ::setsid();
        pid_t server = 0;
        ::_exit(::posix_spawn(&server, argv[0], &onPipes, nullptr, argv.data(), environ) == 0 ? 0 : 127);
    }
    ::posix_spawn_file_actions_destroy(&onPipes);
    ::close(toServer[0]);
    ::close(fromServer[1]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ::close(toServer[1]);
        ::close(fromServer[0]);
        return false;
    }
    readFd = fromServer[0];
    writeFd = toServer[1];
    return true;
}

bool startDetached(const QString& executable, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace ServerProcess
