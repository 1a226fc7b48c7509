#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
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

} // namespace PrivateFolder
