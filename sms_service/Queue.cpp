#include "Queue.h"

#include "LogCategories.h"
#include "PrivateFolder.h"
#include "RaisedError.h"
#include "UtilityGlobal.h"

#include <QFile>

#include <utility>

Queue::Queue(const QString& folder)
{
    const UtilityGlobal& global = UtilityGlobal::instance();
    PrivateFolder::makePath(folder);
    const QString path = global.getFileSystem().BuildPath(folder, fileName());
    const QString removals = global.getFileSystem().BuildPath(folder, removalsFileName());
    const bool newFile = !QFile::exists(path);
    m_store = std::make_unique<QueueStore>(path);
    m_removed = std::make_unique<PendingRemovals>(removals, *m_store, newFile);
}

Queue::~Queue() = default;

QString Queue::fileName()
{
    return QStringLiteral("Tessaly10.dat");
}

QString Queue::removalsFileName()
{
    return QStringLiteral("Tessaly10.sent");
}

void Queue::AddItem(const QString& phone, const QString& Message, double deliveryDate, bool commit)
{
    const QueueRow row{0, phone, Message, deliveryDate};
    QueueStore::validate(row);
    m_pending.append(row);
    if (commit)
        commitUpdate();
}

void Queue::storeRemovals()
{
    m_removed->storeIn(*m_store);
}

void Queue::commitUpdate()
{
    const QList<QueueRow> rows = std::exchange(m_pending, {}); // a failed commit drops them
    m_store->insert(rows); // a held file costs the caller this wait only
    storeRemovals();
    emit QueueChanged(Count());
}

QList<QueueRow> Queue::GetQueueItems() const
{
    QList<QueueRow> rows = m_store->rows();
    if (!m_removed->isEmpty())
        rows.removeIf([this](const QueueRow& row) { return m_removed->contains(row.id); });
    return rows;
}

void Queue::SetQueueItems(const QList<QueueRow>& rsItems)
{
    m_store->replaceAll(rsItems);
    m_removed->clear();
    m_pending.clear();
    emit QueueChanged(Count());
}

bool Queue::GetItem(QueueRow& item)
{
    if (Count() <= 0)
        return false;
    std::optional<QueueRow> earliest = m_store->earliest();
    if (earliest && m_removed->contains(earliest->id)) {
        const QList<QueueRow> rows = GetQueueItems();
        earliest = rows.isEmpty() ? std::nullopt : std::optional<QueueRow>(rows.first());
    }
    if (!earliest)
        return false;
    item = *earliest;
    return true;
}

bool Queue::RemoveItem(qint64 id)
{
    if (Count() <= 0 || m_removed->contains(id))
        return false;
    try {
        if (!m_store->remove(id, m_removed->removalWaitMs(*m_store)))
            return false;
    } catch (const RaisedError& error) {
        if (!holds(id))
            return false;
        qCWarning(lcSmsService, "the queue file keeps a removed message for now: error %d %s", error.number,
                  qPrintable(error.description));
        m_removed->add(id);
    }
    emit QueueChanged(Count());
    return true;
}

bool Queue::Clear()
{
    storeRemovals();
    if (Count() <= 0)
        return false;
    m_store->removeAll();
    m_removed->clear();
    emit QueueChanged(Count());
    return true;
}

// A row whose presence cannot be read is taken as present: it is then never sent again.
bool Queue::holds(qint64 id) const
{
    try {
        return m_store->contains(id);
    } catch (const RaisedError&) {
        return true;
    }
}

qint32 Queue::Count() const
{
    return m_store->count() - m_removed->size();
}
