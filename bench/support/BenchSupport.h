#pragma once

#include "IListenerTemplatePage.h"
#include "clsEventTemplate.h"

#include <algorithm>
#include <memory>
#include <vector>

// What the designer benchmarks share beside the tests' numbered language: a measurer of
// fixed cells (an "X" is 1 by 1; a text is as wide as its characters) and the median.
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

// The middle of the measured times (the mean of the two middle ones for an even count): one
// busy moment of the shared machine cannot move it.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}
