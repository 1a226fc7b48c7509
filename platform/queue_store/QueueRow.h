#pragma once

#include <QString>

// One queued message as the store keeps it.
struct QueueRow {
    qint64 id = 0; // given by the store, never reused; 0 for a row not stored yet
    QString phone;
    QString message;
    double deliveryDate = 0.0; // OLE date, local time
};
