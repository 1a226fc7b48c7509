#include "PlainFile.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes an open descriptor into the file when it is a plain file, in blocking mode again;
// closes it otherwise.
bool adopt(QFile& file, int fd, int flags, QIODevice::OpenMode mode)
{
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, flags) != 0
        || !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace

namespace PlainFile {

bool isPlainOrMissing(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}

bool openForReading(QFile& file, const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return adopt(file, fd, 0, QIODevice::ReadOnly);
}

bool openForAppending(QFile& file, const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC,
                          0666);
    return adopt(file, fd, O_APPEND, QIODevice::WriteOnly | QIODevice::Append);
}

} // namespace PlainFile
