#include "AggregationDataTextBox.h"

#include "clsArrayDouble.h"
#include "clsArrayInteger.h"

AggregationDataTextBox::AggregationDataTextBox()
    : DataBoxControl(QStringLiteral("AggregationDataTextBox")),
      m_numberOfValues(std::make_shared<clsArrayInteger>()),
      m_resultsPrevious(std::make_shared<clsArrayDouble>())
{
}

std::span<const ControlBase::ListStep> AggregationDataTextBox::listSteps() const
{
    using K = PropertyKey;
    static const ListStep steps[] = {
        {K::fontColor, {}, false},
        {K::fontName, {}, {}},
        {K::fontSize, {}, true},
        {K::textJustification, false, {}},
        {K::height, true, true},
        {K::lineBreak, false, {}},
        {K::mayGrowHorizontally, true, {}},
        {K::mayGrowVertically, true, {}},
        {K::name, {}, {}},
        {K::posLeft, {}, {}},
        {K::posTop, {}, {}},
        {K::value, true, false},
        {K::visible, true, false},
        {K::width, {}, {}},
    };
    return steps;
}

std::shared_ptr<LeafControl> AggregationDataTextBox::makeEmpty() const
{
    return std::make_shared<AggregationDataTextBox>();
}

QString AggregationDataTextBox::getValueAsFormattedString()
{
    if (!getValueEvaluatedAtLeastOnce())
        return {};
    return valueCutToWidth(0.0);
}

void AggregationDataTextBox::copyOwnStateTo(LeafControl& copy) const
{
    DataBoxControl::copyOwnStateTo(copy);
    auto& box = static_cast<AggregationDataTextBox&>(copy);
    box.m_numberOfValues->redim(m_numberOfValues->getSize());
    box.m_resultsPrevious->redim(m_resultsPrevious->getSize());
    box.m_valueWithoutFormat = m_valueWithoutFormat;
}
