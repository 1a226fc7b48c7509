#include "PipedSpawn.h"

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace PipedSpawn {

bool start(char* const argv[], int& readFd, int& writeFd)
{
    int toServer[2], fromServer[2];
    if (::pipe2(toServer, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(fromServer, O_CLOEXEC) != 0) {
        ::close(toServer[0]);
        ::close(toServer[1]);
        return false;
    }
    posix_spawn_file_actions_t onPipes;
    ::posix_spawn_file_actions_init(&onPipes);
    ::posix_spawn_file_actions_adddup2(&onPipes, toServer[0], STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&onPipes, fromServer[1], STDOUT_FILENO);

    // The intermediate child ends at once, so the server is nobody's child to reap. It is
    // vforked and spawns: a copy of the caller's page tables costs more than the server's
    // whole exec, and each page the caller writes afterwards would fault to copy itself.
    // This thread waits until the intermediate has ended; the spawn only maps a stack of
    // its own and makes system calls on the state set up above. No signal reaches the
    // intermediate, whose handlers would run on the caller's memory; the server starts
    // with this thread's mask.
    sigset_t all, previous;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    posix_spawnattr_t withMask;
    ::posix_spawnattr_init(&withMask);
    ::posix_spawnattr_setsigmask(&withMask, &previous);
    ::posix_spawnattr_setflags(&withMask, POSIX_SPAWN_SETSIGMASK);
    const pid_t child = ::vfork();
    if (child == 0) {
        ::setsid();
        pid_t server = 0;
        ::_exit(::posix_spawn(&server, argv[0], &onPipes, &withMask, argv, environ) == 0 ? 0 : 127);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::posix_spawnattr_destroy(&withMask);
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

} // namespace PipedSpawn
