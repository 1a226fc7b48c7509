#include "AutomationPaths.h"

#include "PrivateFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    return PrivateFolder::ensure(base + QStringLiteral("/Verno"));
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
