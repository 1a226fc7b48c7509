#include "IListenerTemplatePage.h"

bool IListenerTemplatePage::wouldDeliver(IListenerTemplatePage* voListener, qint32 vlEventType)
{
    return voListener && (vlEventType & voListener->getEventsHandled()) != 0;
}

bool IListenerTemplatePage::deliver(IListenerTemplatePage* voListener, const std::shared_ptr<IEvent>& voEvent)
{
    if (!voEvent)
        return false;
    const qint32 type = voEvent->getEventType();
    if (!wouldDeliver(voListener, type))
        return false;
    switch (type) {
    case clsEventTemplate::MakeValueRelativeToPage:
    case clsEventTemplate::RequestingTextDimensions:
        if (auto request = std::dynamic_pointer_cast<clsEventTemplate>(voEvent)) {
            if (type == clsEventTemplate::MakeValueRelativeToPage)
                voListener->makeValueRelativeToPage(request);
            else
                voListener->requestingTextDimensions(request);
            return true;
        }
        return false;
    case clsEventControlPosition::SnapToGrid:
        if (auto snap = std::dynamic_pointer_cast<clsEventControlPosition>(voEvent)) {
            voListener->controlSnapToGrid(snap);
            return true;
        }
        return false;
    default: return false;
    }
}
