#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// An append-only file held under a size cap: an append that would take it past the cap
// first moves it to "<path>.1" (".1" to ".2" and so on, the oldest beyond the kept count
// dropped) and starts it anew. Each append opens and closes the file, so several
// processes may write one log; rotation happens under a lock file beside it.
class RotatingFile {
public:
    static constexpr qint64 defaultMaxBytes = 2 * 1024 * 1024;
    static constexpr int defaultKeptFiles = 3;

    explicit RotatingFile(QString path = {}, qint64 maxBytes = defaultMaxBytes, int keptFiles = defaultKeptFiles);

    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    qint64 maxBytes() const { return m_maxBytes; }

    // Appends bytes whole (a record is never split between two files); creates the folder
    // when missing. False when there is no path or the bytes could not be written.
    bool append(const QByteArray& bytes) const;

    // The files that exist, oldest first (the rotated ones, then the current one), for
    // whoever reads the log back.
    QStringList filesOldestFirst() const;

private:
    QString rotatedPath(int n) const;
    void rotateIfFull(qint64 incoming) const;

    QString m_path;
    qint64 m_maxBytes;
    int m_keptFiles;
};
