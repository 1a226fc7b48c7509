#include "IListenerTemplatePage.h"

#include <typeinfo>

namespace {
// The page's own events are of exactly the class their type names: taken without a search
// of the class hierarchy, which an event of a derived class still gets.
template <class T>
std::shared_ptr<T> eventAs(const std::shared_ptr<IEvent>& voEvent)
{
    const IEvent& event = *voEvent;
    if (typeid(event) == typeid(T))
        return std::static_pointer_cast<T>(voEvent);
    return std::dynamic_pointer_cast<T>(voEvent);
}
} // namespace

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
        if (auto request = eventAs<clsEventTemplate>(voEvent)) {
            if (type == clsEventTemplate::MakeValueRelativeToPage)
                voListener->makeValueRelativeToPage(request);
            else
                voListener->requestingTextDimensions(request);
            return true;
        }
        return false;
    case clsEventControlPosition::SnapToGrid:
        if (auto snap = eventAs<clsEventControlPosition>(voEvent)) {
            voListener->controlSnapToGrid(snap);
            return true;
        }
        return false;
    default: return false;
    }
}
