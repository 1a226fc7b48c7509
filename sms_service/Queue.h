#pragma once

#include "QueueStore.h"

#include <QObject>
#include <QSet>

#include <memory>

// The message queue: rows of DeliveryDate, Phone and Message in the queue file of the
// service's data folder, earliest delivery first. Every committed change is one
// transaction of the file; a change that fails raises and leaves queue and file as they
// were, but for a removal: a row removed once it was sent must not be sent again, so it
// leaves the queue though the file keeps it, and leaves the file with the next change.
// Rows added without commit wait in memory and become visible with the commit.
class Queue : public QObject {
    Q_OBJECT
public:
    // Opens <folder>/Tessaly10.dat, or creates an empty one; the folder is made first.
    explicit Queue(const QString& folder);
    ~Queue() override;

    // Raises for a row the queue refuses (a phone over 25 characters) before anything changes.
    void AddItem(const QString& phone, const QString& Message, double deliveryDate, bool commitUpdate);
    // Stores the waiting rows, all or none, and raises QueueChanged.
    void commitUpdate();
    QList<QueueRow> GetQueueItems() const;
    // Checks every row first, then replaces the queue in one change; one QueueChanged.
    void SetQueueItems(const QList<QueueRow>& rsItems);
    // The earliest message, with the id that RemoveItem takes; False on an empty queue.
    bool GetItem(QueueRow& item);
    // False, with no event, when the row is gone (the queue was replaced meanwhile). When
    // the file does not take the removal it raises, and the row is gone from the queue.
    bool RemoveItem(qint64 id);
    // False, with no event, on an empty queue.
    bool Clear();
    qint32 Count() const;

    static QString fileName();

signals:
    void QueueChanged(qint32 currentSize);

private:
    // Takes the removals the file did not take from it now; those it still refuses wait.
    void settleDropped();

    std::unique_ptr<QueueStore> m_store;
    QList<QueueRow> m_pending;
    // Removed rows that the file still holds, by id.
    QSet<qint64> m_dropped;
};
