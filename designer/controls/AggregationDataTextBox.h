#pragma once

#include "DataBoxControl.h"

#include <memory>

class clsArrayDouble;
class clsArrayInteger;

// The data text box whose value expression calls sum, avg, max and min: element i of its two
// arrays holds the running result and the count of values of call i. The arrays are handed
// out as themselves; the function library updates them in place.
class AggregationDataTextBox : public DataBoxControl {
public:
    AggregationDataTextBox();

    qint32 getType() override { return TypeAggregationDataTextBox; }
    // "" until evaluated; then round(width / character width) characters of the value's text.
    QString getValueAsFormattedString() override;

    std::shared_ptr<clsArrayInteger> getNumberOfValues() const { return m_numberOfValues; }
    std::shared_ptr<clsArrayDouble> getResultsPrevious() const { return m_resultsPrevious; }
    double getValueWithoutFormat() const { return m_valueWithoutFormat; }
    void setValueWithoutFormat(double vdValue) { m_valueWithoutFormat = vdValue; }

protected:
    std::span<const ListStep> listSteps() const override;
    std::shared_ptr<LeafControl> makeEmpty() const override;
    // The copy's arrays take this box's sizes, not its elements; unsized stays unsized.
    void copyOwnStateTo(LeafControl& copy) const override;

private:
    std::shared_ptr<clsArrayInteger> m_numberOfValues;
    std::shared_ptr<clsArrayDouble> m_resultsPrevious;
    double m_valueWithoutFormat = 0.0;
};
