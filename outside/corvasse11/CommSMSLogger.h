#pragma once

#include "CommLogEntry.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class QFile;

// The log of sent and failed messages: one JSON object per line of LogFile, appended; the
// file is capped and rotated (LogFile.1, .2, ...), and reading goes through the rotated
// files too.
class CommSMSLogger {
public:
    const QString& LogFile() const { return m_logFile; }
    void setLogFile(const QString& path) { m_logFile = path; }

    // False when there is no log file or it cannot be written.
    bool write(const CommLogEntry& entry) const;

    // The newest maxEntries entries whose phone, origin or text holds filter ("" every one)
    // and whose date lies within from and to (an invalid date is no bound), oldest first, as
    // a 1-based array: index 0 holds nullptr, so an empty log has upper bound 0. Lines that
    // do not read are skipped. The files are read from their ends and no further than
    // needed, so a long log costs its reader what a short one does.
    std::vector<std::shared_ptr<CommLogEntry>> getEntries(const QString& filter, const QDateTime& from,
                                                          const QDateTime& to) const;

    int maxEntries = 1000;

private:
    // Adds the file's matching entries, newest first, until newestFirst holds maxEntries.
    void readNewestFirst(QFile& file, const QString& filter, const QDateTime& from, const QDateTime& to,
                         std::vector<std::shared_ptr<CommLogEntry>>& newestFirst) const;

    QString m_logFile;
};
