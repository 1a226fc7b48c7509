#include "Queue.h"

#include "RaisedError.h"
#include "UtilityGlobal.h"

#include <utility>

Queue::Queue(const QString& folder)
{
    const UtilityGlobal& global = UtilityGlobal::instance();
    bool made = false;
    global.ensureFolder(folder, made);
    m_store = std::make_unique<QueueStore>(global.getFileSystem().BuildPath(folder, fileName()));
}

Queue::~Queue() = default;

QString Queue::fileName()
{
    return QStringLiteral("Tessaly10.dat");
}

void Queue::AddItem(const QString& phone, const QString& Message, double deliveryDate, bool commit)
{
    const QueueRow row{0, phone, Message, deliveryDate};
    QueueStore::validate(row);
    m_pending.append(row);
    if (commit)
        commitUpdate();
}

void Queue::settleDropped()
{
    for (auto it = m_dropped.begin(); it != m_dropped.end();) {
        try {
            m_store->remove(*it);
        } catch (const RaisedError&) {
            return; // said when the removal failed; tried again with the next change
        }
        it = m_dropped.erase(it);
    }
}

void Queue::commitUpdate()
{
    settleDropped();
    const QList<QueueRow> rows = std::exchange(m_pending, {}); // a failed commit drops them
    m_store->insert(rows);
    emit QueueChanged(Count());
}

QList<QueueRow> Queue::GetQueueItems() const
{
    QList<QueueRow> rows = m_store->rows();
    if (!m_dropped.isEmpty())
        rows.removeIf([this](const QueueRow& row) { return m_dropped.contains(row.id); });
    return rows;
}

void Queue::SetQueueItems(const QList<QueueRow>& rsItems)
{
    m_store->replaceAll(rsItems);
    m_dropped.clear();
    m_pending.clear();
    emit QueueChanged(Count());
}

bool Queue::GetItem(QueueRow& item)
{
    settleDropped();
    if (Count() <= 0)
        return false;
    std::optional<QueueRow> earliest = m_store->earliest();
    if (earliest && m_dropped.contains(earliest->id)) {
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
    if (Count() <= 0 || m_dropped.contains(id))
        return false;
    try {
        if (!m_store->remove(id))
            return false;
    } catch (const RaisedError&) {
        m_dropped.insert(id);
        throw;
    }
    emit QueueChanged(Count());
    return true;
}

bool Queue::Clear()
{
    settleDropped();
    if (Count() <= 0)
        return false;
    m_store->removeAll();
    m_dropped.clear();
    emit QueueChanged(Count());
    return true;
}

qint32 Queue::Count() const
{
    return m_store->count() - static_cast<qint32>(m_dropped.size());
}
