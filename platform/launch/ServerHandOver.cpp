#include "ServerHandOver.h"

#include "FlatJsonObject.h"
#include "PipedSpawn.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The record folder as the automation layer finds it: XDG's data home, in the company's
// data folder.
std::string recordFile(const char* progId)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string file;
    if (dataHome && *dataHome) {
        file = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        file = std::string(home && *home ? home : "") + "/.local/share";
    }
    file += "/Verno/automation/";
    for (const char* c = progId; *c; ++c)
        file += char(std::tolower(static_cast<unsigned char>(*c)));
    return file + ".json";
}

std::optional<std::string> readSmallFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::string content;
    // A record is a few hundred bytes; anything but a small regular file is no record.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < 64 * 1024) {
        content.resize(std::size_t(info.st_size));
        const ssize_t read = ::read(fd, content.data(), content.size());
        content.resize(read < 0 ? 0 : std::size_t(read));
    }
    ::close(fd);
    return content;
}

bool sameIgnoringCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; b[i]; ++i) {
        if (i == a.size() || std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size();
}

bool isPipe(int fd)
{
    struct stat info {};
    return fd > STDERR_FILENO && ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

} // namespace

bool ServerHandOver::start(const char* progId)
{
    const std::optional<std::string> content = readSmallFile(recordFile(progId));
    const std::optional<FlatJsonObject> record = content ? FlatJsonObject::parse(*content) : std::nullopt;
    if (!record)
        return false;
    const std::string* recordedId = record->text("progId");
    const std::string* executable = record->text("executable");
    // 1: single use, a process of its own per object.
    if (!recordedId || !sameIgnoringCase(*recordedId, progId) || record->integer("instancing") != 1 || !executable
        || executable->empty() || ::access(executable->c_str(), X_OK) != 0)
        return false;

    std::string program = *executable;
    char automation[] = "--automation";
    char* const argv[] = {program.data(), automation, nullptr};
    int readFd = -1, writeFd = -1;
    if (!PipedSpawn::start(argv, readFd, writeFd))
        return false;
    const std::string value = std::to_string(::getpid()) + ':' + std::to_string(readFd) + ':' + std::to_string(writeFd)
                              + ':' + program;
    if (::fcntl(readFd, F_SETFD, 0) != 0 || ::fcntl(writeFd, F_SETFD, 0) != 0
        || ::setenv(variable, value.c_str(), 1) != 0) {
        // The server reads the end of its input and goes.
        ::close(readFd);
        ::close(writeFd);
        return false;
    }
    return true;
}

std::optional<ServerHandOver> ServerHandOver::take()
{
    const char* value = std::getenv(variable);
    if (!value)
        return std::nullopt;
    const std::string text = value;
    ::unsetenv(variable);
    long long pid = 0;
    int readFd = -1, writeFd = -1, consumed = 0;
    if (std::sscanf(text.c_str(), "%lld:%d:%d:%n", &pid, &readFd, &writeFd, &consumed) != 3 || consumed == 0
        || pid != ::getpid() || !isPipe(readFd) || !isPipe(writeFd) || readFd == writeFd)
        return std::nullopt;
    ::fcntl(readFd, F_SETFD, FD_CLOEXEC);
    ::fcntl(writeFd, F_SETFD, FD_CLOEXEC);
    return ServerHandOver{text.substr(std::size_t(consumed)), readFd, writeFd};
}
