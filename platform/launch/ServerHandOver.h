#pragma once

#include <optional>
#include <string>

// A single-use automation server started by a program's starter, before the program proper
// (which it then becomes by exec) has loaded its libraries, so the server's own start runs
// meanwhile. The pipe ends stay open across the exec and are named in the environment,
// for this one process only. Reads the class record without any library: the program
// proper checks what it is handed against the record as its client library reads it.
struct ServerHandOver {
    static constexpr char variable[] = "VERNO_STARTED_SERVER";

    std::string executable;
    int readFd = -1;
    int writeFd = -1;

    // Starts the server of progId when its record names a single-use class and a program
    // this user may run, and sets the variable. False, with nothing set, otherwise.
    static bool start(const char* progId);
    // What start handed to this process, taken out of the environment: nothing when there
    // is none, it was meant for another process (one that inherited the variable), or its
    // pipes are not open. The ends are close-on-exec again, and the caller's to close.
    static std::optional<ServerHandOver> take();
};
