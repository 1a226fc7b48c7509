#pragma once

#include "clsEventObjectBrowser.h"

#include <memory>

// Asked to delete the control the objects browser names; cancel event when that fails.
class IListenerObjectBrowser {
public:
    virtual ~IListenerObjectBrowser() = default;

    virtual void selectionDelete(const std::shared_ptr<clsEventObjectBrowser>& voEvent) = 0;
};
