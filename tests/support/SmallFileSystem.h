#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

// A tmpfs of the given size (64 KiB unless told) mounted on a new folder for one scope: a disk
// that fills up. Mounting needs the right to (root); a test skips where mounted() is false, with
// error() saying why.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& folder, int kib = 64) : m_folder(folder), m_path(folder.toLocal8Bit())
    {
        const QByteArray options = "size=" + QByteArray::number(kib) + 'k';
        if (!QDir().mkpath(folder))
            m_error = QStringLiteral("no folder ") + folder;
        else if (mount("tmpfs", m_path.constData(), "tmpfs", 0, options.constData()) != 0)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
        else
            m_mounted = true;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            umount2(m_path.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString filePath(const QString& name) const { return QDir(m_folder).filePath(name); }
    // Takes every block that is left but about the given number of bytes, in a file of that name.
    bool fill(const QString& name, qint64 spare = 0) const
    {
        QFile filler(filePath(name));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        while (filler.write(QByteArray(4096, 'f')) == 4096) {
        }
        return spare == 0 || filler.resize(qMax<qint64>(0, filler.size() - spare));
    }
    // The files in it, hidden ones too.
    QStringList files() const { return QDir(m_folder).entryList(QDir::Files | QDir::Hidden); }
    // The system's reason for a full disk.
    static QString fullReason() { return QString::fromLocal8Bit(std::strerror(ENOSPC)); }

private:
    QString m_folder;
    QByteArray m_path;
    QString m_error;
    bool m_mounted = false;
};
