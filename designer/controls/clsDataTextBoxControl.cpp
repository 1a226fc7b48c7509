#include "clsDataTextBoxControl.h"

#include "TextBoxSteps.h"

clsDataTextBoxControl::clsDataTextBoxControl()
    : DataBoxControl(QStringLiteral("clsDataTextBoxControl"))
{
}

std::span<const ControlBase::ListStep> clsDataTextBoxControl::listSteps() const
{
    using K = PropertyKey;
    static constexpr auto steps = textBoxSteps({
        {K::lineBreak, false, {}},
        {K::textJustification, false, {}},
        {K::value, true, false},
    });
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
