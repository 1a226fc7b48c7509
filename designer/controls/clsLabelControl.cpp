#include "clsLabelControl.h"

#include "ErrorHandling.h"
#include "TextBoxSteps.h"

clsLabelControl::clsLabelControl()
    : LeafControl(QStringLiteral("clsLabelControl"), textTable(), false, false)
{
}

std::span<const ControlBase::ListStep> clsLabelControl::listSteps() const
{
    using K = PropertyKey;
    static constexpr auto steps = textBoxSteps({
        {K::textJustification, false, {}},
        {K::value, {}, {}},
        {K::lineBreak, {}, {}},
    });
    return steps;
}

std::shared_ptr<LeafControl> clsLabelControl::makeEmpty() const
{
    return std::make_shared<clsLabelControl>();
}

QString clsLabelControl::getValueAsFormattedString()
{
    return valueCutToWidth(0.5);
}

bool clsLabelControl::valueWillBeFullyDisplayed(qint16& viNumberOfLinesRequired)
{
    return valueFitsHeight(viNumberOfLinesRequired, false);
}

QString clsLabelControl::getVisualObjectCaption(bool)
{
    return ErrorHandling::orNeutral(QString(), [this] { return valueText(); });
}
