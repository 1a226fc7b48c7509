#include "clsLabelControl.h"

#include "ErrorHandling.h"

clsLabelControl::clsLabelControl()
    : LeafControl(QStringLiteral("clsLabelControl"), textTable(), false, false)
{
}

std::span<const ControlBase::ListStep> clsLabelControl::listSteps() const
{
    using K = PropertyKey;
    static const ListStep steps[] = {
        {K::textJustification, false, {}},
        {K::value, {}, {}},
        {K::lineBreak, {}, {}},
        {K::fontColor, {}, false},
        {K::fontName, {}, {}},
        {K::fontSize, {}, true},
        {K::height, true, true},
        {K::mayGrowHorizontally, true, {}},
        {K::mayGrowVertically, true, {}},
        {K::name, {}, {}},
        {K::posLeft, {}, {}},
        {K::posTop, {}, {}},
        {K::visible, true, false},
        {K::width, {}, {}},
    };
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
