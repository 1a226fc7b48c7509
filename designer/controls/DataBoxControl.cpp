#include "DataBoxControl.h"

#include "ErrorHandling.h"

DataBoxControl::DataBoxControl(QString className)
    : LeafControl(std::move(className), dataTable(), false, true)
{
}

bool DataBoxControl::valueWillBeFullyDisplayed(qint16& viNumberOfLinesRequired)
{
    return valueFitsHeight(viNumberOfLinesRequired, true);
}

QString DataBoxControl::getVisualObjectCaption(bool vbValueOrExpression)
{
    if (!vbValueOrExpression)
        return m_visualCaption;
    // The editor asks on every refresh, also before a value was ever evaluated.
    return ErrorHandling::orNeutral(QString(), [this] { return valueText(); });
}

QString DataBoxControl::getVisualObjectToolTip(bool vbExpression)
{
    return vbExpression ? m_visualCaption : QString();
}

void DataBoxControl::copyOwnStateTo(LeafControl& copy) const
{
    auto& box = static_cast<DataBoxControl&>(copy);
    box.m_valueEvaluatedAtLeastOnce = m_valueEvaluatedAtLeastOnce;
    box.m_visualCaption = m_visualCaption;
}
