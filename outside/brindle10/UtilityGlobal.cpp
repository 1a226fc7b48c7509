#include "UtilityGlobal.h"

#include "LogFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
}

UtilityGlobal& UtilityGlobal::instance()
{
    static UtilityGlobal global;
    return global;
}

QString UtilityGlobal::getLogFolder() const
{
    // Only the path: the programs make the folder at their start, and a save into a
    // folder that is missing fails.
    return withSlash(LogFolder::path());
}

QString UtilityGlobal::getCompanyDataFolder(const QString& companyWord) const
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return withSlash(data + QLatin1Char('/') + companyWord);
}

void UtilityGlobal::ensureFolder(const QString& path, bool& vbResult) const
{
    vbResult = QDir().mkpath(path);
}
