#pragma once

// What the offline-data recover object tells its one listener.
class OfflineDataRecoverEvents {
public:
    virtual ~OfflineDataRecoverEvents() = default;
    // Every movement of the offline store has reached the central database.
    virtual void DataTransferCompleted() = 0;
};
