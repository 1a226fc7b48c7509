#include "RotatingFile.h"

#include "PrivateFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RotatingFile::RotatingFile(QString path, qint64 maxBytes, int keptFiles)
    : m_path(std::move(path)), m_maxBytes(qMax<qint64>(1, maxBytes)), m_keptFiles(qMax(1, keptFiles))
{
}

bool RotatingFile::append(const QByteArray& bytes) const
{
    if (m_path.isEmpty())
        return false;
    PrivateFolder::makePathFor(m_path);
    rotateIfFull(bytes.size());
    // Only a plain file is written: a pipe would hold the program until someone read it, and
    // a device is no log. Opened without waiting, a pipe fails at once or is refused here.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK,
                          0666);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, O_APPEND) != 0) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return file.write(bytes) == bytes.size() && file.flush();
}

QStringList RotatingFile::filesOldestFirst() const
{
    QStringList files;
    for (int n = m_keptFiles; n >= 1; --n) {
        if (QFile::exists(rotatedPath(n)))
            files << rotatedPath(n);
    }
    if (QFile::exists(m_path))
        files << m_path;
    return files;
}

QString RotatingFile::rotatedPath(int n) const
{
    return m_path + QLatin1Char('.') + QString::number(n);
}

void RotatingFile::rotateIfFull(qint64 incoming) const
{
    const auto full = [&] {
        const qint64 size = QFileInfo(m_path).size();
        return size > 0 && size + incoming > m_maxBytes;
    };
    if (!full())
        return;
    const QString lockPath = m_path + QStringLiteral(".lock");
    // The lock's owner is read from the lock file, and reading a pipe put there would wait
    // for a writer: anything but a plain file counts as a lock that is never let go.
    struct stat st {};
    if (::stat(QFile::encodeName(lockPath).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return;
    QLockFile lock(lockPath);
    lock.setStaleLockTime(5000);
    if (!lock.tryLock(2000))
        return; // a stuck writer must not stop the log: this record goes over the cap
    if (!full())
        return; // another process rotated while we waited
    QFile::remove(rotatedPath(m_keptFiles));
    for (int n = m_keptFiles - 1; n >= 1; --n)
        QFile::rename(rotatedPath(n), rotatedPath(n + 1));
    QFile::rename(m_path, rotatedPath(1));
}
