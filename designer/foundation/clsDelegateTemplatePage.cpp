#include "clsDelegateTemplatePage.h"

#include "IListenerTemplatePage.h"
#include "clsEventControlPositioning.h"
#include "clsEventTemplate.h"

void clsDelegateTemplatePage::addListenerToTemplatePage(IListenerTemplatePage* voListener)
{
    if (voListener)
        moListeners.append(voListener);
}

std::shared_ptr<IEvent> clsDelegateTemplatePage::addEvent(qint32 vlListenerType, qint32 vlEventType)
{
    moPendingEvent.reset();
    mlPendingListenerType = vlListenerType;
    mlPendingEventType = vlEventType;
    if (vlListenerType == ListenerTypeTemplatePage) {
        if (vlEventType == 1 || vlEventType == 2)
            moPendingEvent = std::make_shared<clsEventTemplate>();
        else if (vlEventType == 3 || vlEventType == 4)
            moPendingEvent = std::make_shared<clsEventControlPositioning>();
    }
    return moPendingEvent;
}

void clsDelegateTemplatePage::throwEvent()
{
    if (!moPendingEvent || mlPendingListenerType != ListenerTypeTemplatePage ||
        (mlBlockListenerTypes & mlPendingListenerType) == 0)
        return;
    const auto request = std::dynamic_pointer_cast<clsEventTemplate>(moPendingEvent);
    // A copy: a listener that registers another while it is told changes no running walk.
    const QList<IListenerTemplatePage*> listeners = moListeners;
    for (IListenerTemplatePage* listener : listeners) {
        if (!IListenerTemplatePage::wouldDeliver(listener, mlPendingEventType))
            continue;
        switch (mlPendingEventType) {
        case clsEventTemplate::MakeValueRelativeToPage: listener->makeValueRelativeToPage(request); break;
        case clsEventTemplate::RequestingTextDimensions: listener->requestingTextDimensions(request); break;
        case 3: listener->controlCreated(moPendingEvent); break;
        default: listener->controlResizedMoved(moPendingEvent); break;
        }
    }
}
