#pragma once

#include "MovementStore.h"

#include <QList>

class OfflineDataRecoverEvents;

// Sends the movements that the point of sale stored while offline to the central
// database through the current data manager, which reports the progress by its events.
// Each movement leaves the offline store only once the central database holds it, and
// alone: what the point of sale records meanwhile stays in the store, and is sent too.
class OfflineDataRecover {
public:
    OfflineDataRecover();

    void setEventSink(OfflineDataRecoverEvents* sink) { m_sink = sink; }

    // True when the offline store could be read. A store that is the central database
    // itself is not read: nothing in it would ever need sending.
    bool connect();
    bool hasMovements() const;
    // Returns when the transfer has ended: complete, refused by the central database, or
    // stopped because the data manager was closed meanwhile.
    void transfer();

private:
    // The offline store is the central database's own file; the reason in error.
    bool isCentral(QString& error) const;

    MovementStore m_store;
    QList<MovementStore::Row> m_movements; // as the store held them when last read
    bool m_connected = false;
    OfflineDataRecoverEvents* m_sink = nullptr;
};
