#pragma once

#include <QSet>
#include <QString>

// Rows that went out but whose removal the queue file did not take (another program held
// it), by id. They are kept in a file of their own beside the queue file, so that a
// restart before the queue file takes them does not send them again; ids are never
// reused within one queue file.
class PendingRemovals {
public:
    // Reads the ids that the file keeps; none when there is no file.
    explicit PendingRemovals(const QString& path);

    bool isEmpty() const { return m_ids.isEmpty(); }
    bool contains(qint64 id) const { return m_ids.contains(id); }
    qint32 size() const { return static_cast<qint32>(m_ids.size()); }
    const QSet<qint64>& ids() const { return m_ids; }

    // Each change is written at once (owner only); a failure to write is logged and the
    // ids stay in memory.
    void add(qint64 id);
    void remove(const QSet<qint64>& ids);
    void clear();

private:
    QString m_path;
    QSet<qint64> m_ids;

    void save() const;
};
