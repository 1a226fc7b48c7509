#include "IListenerLine.h"

void IListenerLine::deliver(IListenerLine* voListener, const std::shared_ptr<clsEventLine>& voEvent)
{
    if (!voListener || !voEvent)
        return;
    switch (voEvent->getEventType()) {
    case clsEventLine::LineEmpty: voListener->lineEmpty(voEvent); break;
    case clsEventLine::ControlHasADifferentFontSize: voListener->controlHasADifferentFontSize(voEvent); break;
    default: break;
    }
}
