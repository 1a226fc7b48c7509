#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFolder {

QString ensure(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        qWarning("cannot make %s", path.constData());
        return {};
    }
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        qWarning("%s is not a folder of this user", path.constData());
        return {};
    }
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        qWarning("cannot restrict %s to its owner", path.constData());
        return {};
    }
    return folder + QLatin1Char('/');
}

QString userRuntimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return ensure(runtime + QStringLiteral("/Verno"));
    // The temporary folder is shared by every user: the name is this user's own.
    return ensure(QDir::tempPath() + QStringLiteral("/Verno-%1").arg(::geteuid()));
}

bool makePath(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const qsizetype ours = parts.lastIndexOf(QStringLiteral("Verno"));
    QString prefix;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        prefix += QLatin1Char('/') + parts[i];
        const QByteArray path = QFile::encodeName(prefix);
        struct stat st {};
        if (::stat(path.constData(), &st) != 0) {
            if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
                return false;
        } else if (ours >= 0 && i >= ours && S_ISDIR(st.st_mode) && (st.st_mode & 077) != 0
                   && ::chmod(path.constData(), st.st_mode & 0700) != 0) {
            qWarning("cannot restrict %s to its owner", path.constData());
        }
    }
    return QFileInfo(absolute).isDir();
}

bool makePathFor(const QString& filePath)
{
    return makePath(QFileInfo(filePath).absolutePath());
}

bool makePrivateFile(const QString& filePath)
{
    const QByteArray path = QFile::encodeName(filePath);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno != EEXIST)
        return false;
    restrictFile(filePath);
    return true;
}

void restrictFile(const QString& filePath)
{
    const QByteArray path = QFile::encodeName(filePath);
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0
        && ::chmod(path.constData(), st.st_mode & 0700) != 0)
        qWarning("cannot restrict %s to its owner", path.constData());
}

} // namespace PrivateFolder
