#pragma once

#include <QSet>
#include <QString>

class QueueStore;

// Rows that went out but whose removal the queue file did not take (another program held
// it), by id. They are kept in a file of their own beside the queue file, so that a
// restart before the queue file takes them does not send them again; ids are never
// reused within one queue file.
class PendingRemovals {
public:
    // How long a retry waits for a held file: the programs serve their clients on the thread
    // that retries, and a file still held after the first removal's full wait is likely
    // held for long.
    static constexpr int retryWaitMs = 100;

    // The record of store's removals at path. A new store (newStore) numbers its rows from
    // the start again: an old record means nothing to it and is dropped. Otherwise the ids
    // the store no longer holds are forgotten and the others stored now, as storeIn does.
    PendingRemovals(const QString& path, QueueStore& store, bool newStore);

    bool isEmpty() const { return m_ids.isEmpty(); }
    bool contains(qint64 id) const { return m_ids.contains(id); }
    qint32 size() const { return static_cast<qint32>(m_ids.size()); }

    // Each change is written at once (owner only); a failure to write is logged and the
    // ids stay in memory.
    void add(qint64 id);
    void clear();
    // Removes the recorded rows from the store, waiting at most retryWaitMs for a held file;
    // those it still refuses wait for the next call.
    void storeIn(QueueStore& store);
    // How long the removal of a row just sent may wait for the file: the store's busy time-out,
    // or retryWaitMs while the file refuses earlier removals.
    int removalWaitMs(const QueueStore& store) const;

private:
    QString m_path;
    QSet<qint64> m_ids;

    static int retryWait(const QueueStore& store);
    void remove(const QSet<qint64>& ids);
    void save() const;
};
