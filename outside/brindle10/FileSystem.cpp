#include "FileSystem.h"

#include "CheckedSaveFile.h"
#include "RaisedError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString source = QStringLiteral("Brindle10.FileSystem");

[[noreturn]] void fail(qint32 number, const QString& text)
{
    throw RaisedError(number, source, text);
}
}

QString FileSystem::BuildPath(const QString& folder, const QString& name) const
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool FileSystem::FileExists(const QString& path) const
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool FileSystem::FolderExists(const QString& path) const
{
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

void FileSystem::CreateFolder(const QString& path) const
{
    if (FileExists(path))
        fail(FileAlreadyExists, QStringLiteral("File already exists"));
    if (!QDir().mkpath(path))
        fail(PermissionDenied, QStringLiteral("Permission denied"));
}

void FileSystem::CopyFile(const QString& from, const QString& to, bool overwrite) const
{
    QFile in(from);
    if (!FileExists(from))
        fail(FileNotFound, QStringLiteral("File not found"));
    if (!overwrite && QFileInfo::exists(to))
        fail(FileAlreadyExists, QStringLiteral("File already exists"));
    if (!in.open(QIODevice::ReadOnly))
        fail(PermissionDenied, QStringLiteral("Permission denied"));
    CheckedSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        fail(PermissionDenied, QStringLiteral("Permission denied"));
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0 || (n > 0 && out.write(buffer, n) != n)) {
            out.cancelWriting();
            fail(PermissionDenied, QStringLiteral("Permission denied"));
        }
        if (n == 0)
            break;
    }
    if (!out.commit())
        fail(PermissionDenied, QStringLiteral("Permission denied"));
}

void FileSystem::DeleteFile(const QString& path) const
{
    if (!FileExists(path))
        fail(FileNotFound, QStringLiteral("File not found"));
    if (!QFile::remove(path))
        fail(PermissionDenied, QStringLiteral("Permission denied"));
}
