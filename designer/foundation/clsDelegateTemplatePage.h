#pragma once

#include <QList>

#include <memory>

class IEvent;
class IListenerTemplatePage;

// Hands one pending event to several template-page listeners. Nothing in the designer
// makes one: a template page talks to its one listener itself.
class clsDelegateTemplatePage {
public:
    static constexpr qint32 ListenerTypeTemplatePage = 1;

    // Appended, not owned: a listener stays registered until the dispatcher goes.
    void addListenerToTemplatePage(IListenerTemplatePage* voListener);

    // The listener types whose events go out, one bit each (type 1 is bit 0); -1, the
    // initial mask, lets every type through and 0 blocks them all.
    qint32 getBlockListenerTypes() const { return mlBlockListenerTypes; }
    void setBlockListenerTypes(qint32 vlValue) { mlBlockListenerTypes = vlValue; }

    // Makes the pending event, left for the caller to fill: for listener type 1 a
    // clsEventTemplate (event types 1 and 2) or a clsEventControlPositioning (3 and 4);
    // nothing for any other type. Answers the pending event.
    std::shared_ptr<IEvent> addEvent(qint32 vlListenerType, qint32 vlEventType);

    // Hands the pending event to every listener whose mask takes its event type, in the
    // order they were added: 1 to makeValueRelativeToPage, 2 to requestingTextDimensions,
    // 3 to controlCreated, 4 to controlResizedMoved. The event stays pending, so the caller
    // reads the answers from it.
    void throwEvent();

private:
    QList<IListenerTemplatePage*> moListeners;
    qint32 mlBlockListenerTypes = -1;
    std::shared_ptr<IEvent> moPendingEvent;
    qint32 mlPendingListenerType = 0;
    qint32 mlPendingEventType = 0;
};
