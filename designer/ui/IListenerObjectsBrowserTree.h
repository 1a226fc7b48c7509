#pragma once

#include "clsObjectList.h"

#include <QString>

#include <memory>

// What the objects browser tells its host, the main window. The browser keeps one such
// listener, not owned; calls are synchronous, inside the user's action, and whatever the
// listener raises is cleared by the browser.
class IListenerObjectsBrowserTree {
public:
    virtual ~IListenerObjectsBrowserTree() = default;

    // An entry was chosen: the control's id and its new property list for the grid; "" and
    // nullptr when no entry is chosen.
    virtual void selectionChanged(const QString& vsObjectId, const std::shared_ptr<clsObjectList>& voProperties) = 0;
    // The user confirmed that a replacement section is to be added for this section.
    virtual void requestToCreateContainerReplacement(const QString& vsObjectId) = 0;
};
