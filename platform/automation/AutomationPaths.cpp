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

QString socketPath(const QString& executable)
{
    const QString folder = runtimeFolder();
    const QString name = QFileInfo(executable).fileName();
    if (folder.isEmpty() || name.isEmpty())
        return {};
    return folder + name + QStringLiteral(".socket");
}

} // namespace AutomationPaths
