#pragma once

#include <memory>

class clsEventProperty;

// Told by the property grid about a property: type 1 events go to valueBeforeChange,
// type 2 events to editExpressionValue.
class IListenerProperty {
public:
    virtual ~IListenerProperty() = default;

    virtual void editExpressionValue(const std::shared_ptr<clsEventProperty>& voEvent) = 0;
    virtual void valueBeforeChange(const std::shared_ptr<clsEventProperty>& voEvent) = 0;
};
