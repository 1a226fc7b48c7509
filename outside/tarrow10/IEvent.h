#pragma once

#include "IObject.h"

#include <memory>

// What every event record of the designer and of the print engine answers.
class IEvent {
public:
    virtual ~IEvent() = default;

    virtual std::shared_ptr<IObject> getSource() = 0;
    virtual qint32 getEventType() = 0;
    virtual void setEventType(qint32 vlValue) = 0;
};
