#pragma once

#include "IListenerTemplatePage.h"
#include "Median.h"
#include "clsEventTemplate.h"

#include <memory>

// What the designer benchmarks share beside the tests' numbered language: a measurer of
// fixed cells (an "X" is 1 by 1; a text is as wide as its characters), and the median.
class FixedCells : public IListenerTemplatePage {
public:
    void controlCreated(const std::shared_ptr<IEvent>&) override {}
    void controlResizedMoved(const std::shared_ptr<IEvent>&) override {}
    void controlSnapToGrid(const std::shared_ptr<clsEventControlPosition>&) override {}
    void makeValueRelativeToPage(const std::shared_ptr<clsEventTemplate>&) override {}
    void requestingTextDimensions(const std::shared_ptr<clsEventTemplate>& e) override
    {
        e->setX(static_cast<float>(e->getText().size()));
        e->setY(1.0f);
        e->setCharacterWidth(1.0f);
        e->setCharacterHeight(1.0f);
        e->setRequestWasSatisfied(true);
    }
    qint32 getEventsHandled() override { return 2; }
    void setUnit(qint32) override {}
};
