#include "AutomationPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace AutomationPaths {

QString recordFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Verno/automation/");
}

QString runtimeFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        return {};
    const QString folder = base + QStringLiteral("/Verno");
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        qWarning("automation: cannot make %s", path.constData());
        return {};
    }
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        qWarning("automation: %s is not a folder of this user", path.constData());
        return {};
    }
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        qWarning("automation: cannot restrict %s to its owner", path.constData());
        return {};
    }
    return folder + QLatin1Char('/');
}

namespace {
QString inRuntimeFolder(const QString& executable, const char* suffix)
{
    const QString folder = runtimeFolder();
    const QString name = QFileInfo(executable).fileName();
    if (folder.isEmpty() || name.isEmpty())
        return {};
    return folder + name + QLatin1String(suffix);
}
} // namespace

QString socketPath(const QString& executable)
{
    return inRuntimeFolder(executable, ".socket");
}

QString lockPath(const QString& executable)
{
    return inRuntimeFolder(executable, ".lock");
}

} // namespace AutomationPaths
