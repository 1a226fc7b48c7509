#include "ServerHandOver.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The class the host creates its design job of.
constexpr char designerProgId[] = "Lumbard10.clsDesignJobExternal";

// What asks only for a text needs no designer; any other command line may run one. A
// command line the host then refuses drops the designer, which ends at once.
bool mayRun(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help" || argument == "--version")
            return false;
    }
    return true;
}

// The host proper: installed beside the other programs' helpers, or where a build made it.
std::string hostProgram()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string installed(self, std::size_t(length));
        installed.erase(installed.rfind('/') + 1);
        installed += TICKET_HOST_INSTALLED_RUN;
        if (::access(installed.c_str(), X_OK) == 0)
            return installed;
    }
    return TICKET_HOST_BUILD_RUN;
}

} // namespace

// The host stand-in's start. The designer's start is the longest step of a run, and loading
// the host's own libraries would come before it: a registered designer is started here,
// before any of them, and the host proper takes it over across the exec.
int main(int argc, char** argv)
{
    if (mayRun(argc, argv)) {
        // The designer runs detached from its starter; as its reaper this process (the
        // same one after the exec) learns how it ends.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        ServerHandOver::start(designerProgId);
    }
    const std::string host = hostProgram();
    ::execv(host.c_str(), argv);
    std::fprintf(stderr, "ticket-host: cannot run %s: %s\n", host.c_str(), std::strerror(errno));
    return 127;
}
