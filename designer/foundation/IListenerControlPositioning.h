#pragma once

#include <memory>

class clsEventControlPositioning;

// Asked before a positioning property (posLeft, posTop, height, width) of a control takes
// a new value; refuses it with setAcceptNewValue(false).
class IListenerControlPositioning {
public:
    virtual ~IListenerControlPositioning() = default;

    virtual void positioningPropertyBeforeChange(const std::shared_ptr<clsEventControlPositioning>& voEvent) = 0;
};
