#pragma once

#include "IListenerTemplatePage.h"
#include "clsEventTemplate.h"

#include <memory>

// Measures text for a page in fixed cells: at font size 0 an "X" is 1 by 1, at 1 and 2 it
// is 2 by 2; a text is as wide as its characters. It counts what it is asked, keeps the
// unit it is told and leaves page coordinates and snapping to the page.
class FixedCellMeasurer : public IListenerTemplatePage {
public:
    explicit FixedCellMeasurer(qint32 mask = 15) : mask(mask) {}

    void controlCreated(const std::shared_ptr<IEvent>&) override {}
    void controlResizedMoved(const std::shared_ptr<IEvent>&) override {}
    void controlSnapToGrid(const std::shared_ptr<clsEventControlPosition>&) override { ++snapRequests; }
    void makeValueRelativeToPage(const std::shared_ptr<clsEventTemplate>&) override { ++positionRequests; }
    void requestingTextDimensions(const std::shared_ptr<clsEventTemplate>& voEvent) override
    {
        ++textRequests;
        const float cell = voEvent->getFontSize() == 0 ? 1.0f : 2.0f;
        voEvent->setX(cell * static_cast<float>(voEvent->getText().size()));
        voEvent->setY(cell);
        voEvent->setCharacterWidth(cell);
        voEvent->setCharacterHeight(cell);
        voEvent->setRequestWasSatisfied(true);
    }
    qint32 getEventsHandled() override { return mask; }
    void setUnit(qint32 vlUnit) override { unit = vlUnit; }

    qint32 mask;
    qint32 unit = 0;
    int positionRequests = 0;
    int textRequests = 0;
    int snapRequests = 0;
};
