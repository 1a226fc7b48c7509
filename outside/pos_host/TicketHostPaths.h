#pragma once

#include <QString>
#include <QStringList>

// Where the host stand-in finds the designer program and its shipped data (language
// texts, the sample), first match first: beside an installed program, then the build tree.
struct TicketHostPaths {
    QStringList designerCandidates;
    QStringList dataFolders;

    // An installation: the designer beside this program, the data in ../share/verno/ticket-host
    // and in the system's data folders.
    static TicketHostPaths installed(const QString& programFolder);

    // The first candidate that is an executable file; empty when none is.
    QString designer() const;
    // The path of a shipped data file; empty when no folder has it.
    QString dataFile(const QString& name) const;
    // Where the user's own copy of the sample lives.
    static QString userSampleFolder();
};
