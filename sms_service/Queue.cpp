#include "Queue.h"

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

void Queue::commitUpdate()
{
    const QList<QueueRow> rows = std::exchange(m_pending, {}); // a failed commit drops them
    m_store->insert(rows);
    emit QueueChanged(Count());
}

QList<QueueRow> Queue::GetQueueItems() const
{
    return m_store->rows();
}

void Queue::SetQueueItems(const QList<QueueRow>& rsItems)
{
    m_store->replaceAll(rsItems);
    m_pending.clear();
    emit QueueChanged(Count());
}

bool Queue::GetItem(QueueRow& item) const
{
    if (Count() <= 0)
        return false;
    const std::optional<QueueRow> earliest = m_store->earliest();
    if (!earliest)
        return false;
    item = *earliest;
    return true;
}

bool Queue::RemoveItem(qint64 id)
{
    if (Count() <= 0 || !m_store->remove(id))
        return false;
    emit QueueChanged(Count());
    return true;
}

bool Queue::Clear()
{
    if (Count() <= 0)
        return false;
    m_store->removeAll();
    emit QueueChanged(Count());
    return true;
}

qint32 Queue::Count() const
{
    return m_store->count();
}
