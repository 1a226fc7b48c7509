#include "RotatingFile.h"

#include "PlainFile.h"
#include "PrivateFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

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
    // a device is no log.
    QFile file;
    if (!PlainFile::openForAppending(file, m_path))
        return false;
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
    if (!PlainFile::isPlainOrMissing(lockPath))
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
