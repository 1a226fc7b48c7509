#pragma once

#include <memory>

class DataManagerEvents;

// What an application hands the framework to receive its data manager's events.
class IDataEvents {
public:
    virtual ~IDataEvents() = default;

    // The event source of the data manager; a new one replaces the old one.
    virtual void setDataManagerEvents(std::shared_ptr<DataManagerEvents> events) = 0;
    // While false the connection and mode events are ignored.
    virtual void setHandleConnectionErrors(bool handle) = 0;
    virtual bool getHandleConnectionErrors() const = 0;
};
