#pragma once

#include "PendingRemovals.h"
#include "QueueStore.h"

#include <QObject>

#include <memory>

// The message queue: rows of DeliveryDate, Phone and Message in the queue file of the
// service's data folder, earliest delivery first. Every committed change is one
// transaction of the file; a change that fails raises and leaves queue and file as they
// were, but for a removal: a row removed once it was sent must never be sent again, so
// when the file does not take its removal (another program holds it) the row leaves the
// queue all the same, is recorded beside the file, and leaves the file once it is free.
// Rows added without commit wait in memory and become visible with the commit.
// The data folder and the queue file are the user's only (0700 and 0600).
class Queue : public QObject {
    Q_OBJECT
public:
    // Opens <folder>/Tessaly10.dat, or creates an empty one; the folder is made first.
    // Removals recorded by an earlier run are stored first.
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
    // False, with no event, when the row is gone (the queue was replaced meanwhile).
    // Never raises for the file: a removal it does not take waits for storeRemovals; while
    // one waits, the file is given only a brief wait.
    bool RemoveItem(qint64 id);
    // False, with no event, on an empty queue.
    bool Clear();
    qint32 Count() const;
    // Stores the removals that the file did not take, waiting only briefly for a held file;
    // those it still refuses wait for the next call.
    void storeRemovals();

    static QString fileName();
    // The record of removals the file has not taken yet, beside the queue file.
    static QString removalsFileName();

signals:
    void QueueChanged(qint32 currentSize);

private:
    bool holds(qint64 id) const;

    std::unique_ptr<QueueStore> m_store;
    std::unique_ptr<PendingRemovals> m_removed;
    QList<QueueRow> m_pending;
};
