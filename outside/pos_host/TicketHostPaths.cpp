#include "TicketHostPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

TicketHostPaths TicketHostPaths::installed(const QString& programFolder)
{
    TicketHostPaths paths;
    const QDir folder(programFolder);
    paths.designerCandidates << folder.filePath(QStringLiteral("lumbard10"));
    paths.dataFolders << QDir::cleanPath(folder.filePath(QStringLiteral("../share/verno/ticket-host")));
    paths.dataFolders << QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("verno/ticket-host"),
                                                   QStandardPaths::LocateDirectory);
    return paths;
}

QString TicketHostPaths::designer() const
{
    for (const QString& candidate : designerCandidates) {
        const QFileInfo file(candidate);
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return {};
}

QString TicketHostPaths::dataFile(const QString& name) const
{
    for (const QString& folder : dataFolders) {
        const QFileInfo file(QDir(folder).filePath(name));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

QString TicketHostPaths::userSampleFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Verno/ticket-host");
}
