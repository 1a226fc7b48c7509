#pragma once

#include "clsEventControlPosition.h"
#include "clsEventTemplate.h"

#include <memory>

// What a template page asks of its one listener, the drawing surface: page
// coordinates of a control (type 1), the size of a text at a font size (type 2) and
// grid snapping (type 5). getEventsHandled is the mask of the types it answers.
class IListenerTemplatePage {
public:
    virtual ~IListenerTemplatePage() = default;

    virtual void controlCreated(const std::shared_ptr<IEvent>& voEvent) = 0;
    virtual void controlResizedMoved(const std::shared_ptr<IEvent>& voEvent) = 0;
    virtual void controlSnapToGrid(const std::shared_ptr<clsEventControlPosition>& voEvent) = 0;
    virtual void makeValueRelativeToPage(const std::shared_ptr<clsEventTemplate>& voEvent) = 0;
    virtual void requestingTextDimensions(const std::shared_ptr<clsEventTemplate>& voEvent) = 0;
    virtual qint32 getEventsHandled() = 0;
    // The template's unit code for later answers.
    virtual void setUnit(qint32 vlUnit) = 0;

    // Whether an event of this type reaches the listener: one is set and the type, as a
    // bit pattern, shares a bit with its current mask.
    static bool wouldDeliver(IListenerTemplatePage* voListener, qint32 vlEventType);
    // Hands the event to the member of its type (1, 2, 5) when it would be delivered;
    // true when it was.
    static bool deliver(IListenerTemplatePage* voListener, const std::shared_ptr<IEvent>& voEvent);
};
