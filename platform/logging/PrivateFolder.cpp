#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace PrivateFolder {

bool make(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const qsizetype ours = parts.lastIndexOf(QStringLiteral("Verno"));
    QString prefix;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        prefix += QLatin1Char('/') + parts[i];
        const QByteArray name = QFile::encodeName(prefix);
        struct stat st {};
        if (::stat(name.constData(), &st) != 0) {
            if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
                return false;
        } else if (ours >= 0 && i >= ours && S_ISDIR(st.st_mode) && (st.st_mode & 077) != 0
                   && ::chmod(name.constData(), st.st_mode & 0700) != 0) {
            qWarning("cannot restrict %s to its owner", name.constData());
        }
    }
    return QFileInfo(absolute).isDir();
}

bool makeFor(const QString& filePath)
{
    return make(QFileInfo(filePath).absolutePath());
}

} // namespace PrivateFolder
