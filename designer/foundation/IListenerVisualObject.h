#pragma once

#include "clsEventVisualObject.h"

#include <memory>

// Told when a drawn control changed or was selected.
class IListenerVisualObject {
public:
    virtual ~IListenerVisualObject() = default;

    virtual void objectWasMoved(const std::shared_ptr<clsEventVisualObject>& voEvent) = 0;
};
