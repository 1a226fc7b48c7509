#pragma once

#include "IListenerTemplatePage.h"
#include "clsEventTemplate.h"

// Measures text for a page in fixed cells: one cell per character at font size 0, two at
// sizes 1 and 2.
class FixedCellMeasurer : public IListenerTemplatePage {
public:
    void controlCreated(const std::shared_ptr<IEvent>&) override {}
    void controlResizedMoved(const std::shared_ptr<IEvent>&) override {}
    void controlSnapToGrid(const std::shared_ptr<clsEventControlPosition>&) override {}
    void makeValueRelativeToPage(const std::shared_ptr<clsEventTemplate>&) override {}
    void requestingTextDimensions(const std::shared_ptr<clsEventTemplate>& voEvent) override
    {
        const float cell = voEvent->getFontSize() == 0 ? 1.0f : 2.0f;
        voEvent->setX(cell * static_cast<float>(voEvent->getText().size()));
        voEvent->setY(cell);
        voEvent->setCharacterWidth(cell);
        voEvent->setCharacterHeight(cell);
        voEvent->setRequestWasSatisfied(true);
    }
    qint32 getEventsHandled() override { return 15; }
    void setUnit(qint32) override {}
};
