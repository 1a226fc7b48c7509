#include "PendingRemovals.h"

#include "CheckedSaveFile.h"
#include "PlainFile.h"
#include "QueueStore.h"
#include "RaisedError.h"

#include <QFile>

PendingRemovals::PendingRemovals(const QString& path, QueueStore& store, bool newStore) : m_path(path)
{
    if (newStore) {
        QFile::remove(path);
        return;
    }
    // Only a plain file is a record: opening or reading a pipe would wait for its writer.
    QFile file;
    if (!PlainFile::openForReading(file, path))
        return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        bool ok = false;
        const qint64 id = line.trimmed().toLongLong(&ok);
        if (ok && id > 0)
            m_ids.insert(id);
    }
    QSet<qint64> gone;
    for (const qint64 id : std::as_const(m_ids))
        if (!store.contains(id))
            gone.insert(id);
    remove(gone);
    storeIn(store);
}

void PendingRemovals::add(qint64 id)
{
    m_ids.insert(id);
    save();
}

void PendingRemovals::remove(const QSet<qint64>& ids)
{
    if (!m_ids.intersects(ids))
        return;
    m_ids.subtract(ids);
    save();
}

void PendingRemovals::clear()
{
    m_ids.clear();
    save();
}

void PendingRemovals::storeIn(QueueStore& store)
{
    QSet<qint64> stored;
    for (const qint64 id : std::as_const(m_ids)) {
        try {
            store.remove(id, retryWait(store));
        } catch (const RaisedError&) {
            break; // logged when the removal first failed
        }
        stored.insert(id);
    }
    remove(stored);
}

int PendingRemovals::removalWaitMs(const QueueStore& store) const
{
    return m_ids.isEmpty() ? store.busyTimeoutMs() : retryWait(store);
}

int PendingRemovals::retryWait(const QueueStore& store)
{
    return qMin(retryWaitMs, store.busyTimeoutMs());
}

void PendingRemovals::save() const
{
    if (m_ids.isEmpty()) {
        if (QFile::exists(m_path) && !QFile::remove(m_path))
            qWarning("the sent messages' record %s cannot be removed", qPrintable(m_path));
        return;
    }
    CheckedSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly)) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        for (const qint64 id : m_ids)
            file.write(QByteArray::number(id) + '\n');
        if (file.commit())
            return;
    }
    qWarning("the sent messages cannot be recorded in %s: a restart may send them again", qPrintable(m_path));
}
