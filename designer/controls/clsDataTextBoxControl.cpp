#include "clsDataTextBoxControl.h"

clsDataTextBoxControl::clsDataTextBoxControl()
    : DataBoxControl(QStringLiteral("clsDataTextBoxControl"))
{
}

std::span<const ControlBase::ListStep> clsDataTextBoxControl::listSteps() const
{
    using K = PropertyKey;
    static const ListStep steps[] = {
        {K::lineBreak, false, {}},
        {K::textJustification, false, {}},
        {K::value, true, false},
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

std::shared_ptr<LeafControl> clsDataTextBoxControl::makeEmpty() const
{
    return std::make_shared<clsDataTextBoxControl>();
}

QString clsDataTextBoxControl::getValueAsFormattedString()
{
    return valueCutToWidth(0.5);
}
