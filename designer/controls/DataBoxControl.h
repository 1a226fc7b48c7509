#pragma once

#include "LeafControl.h"

// What the data text box and the aggregation data text box share: a variant value driven by
// an expression, the expression text shown as caption or tool tip, the evaluated flag, and
// ids and saved properties loaded as given, blanks included.
class DataBoxControl : public LeafControl {
public:
    QString getControlFullTypeAsString() override { return QStringLiteral("Data Textbox"); }

    // More than one line also needs lineBreak.
    bool valueWillBeFullyDisplayed(qint16& viNumberOfLinesRequired) override;
    // true: the value as text ("" while it has none); false: the visual caption.
    QString getVisualObjectCaption(bool vbValueOrExpression = true) override;
    // true: the visual caption; false: "".
    QString getVisualObjectToolTip(bool vbExpression = true) override;
    void setVisualCaption(const QString& vsValue) override { m_visualCaption = vsValue; }

    bool getValueEvaluatedAtLeastOnce() const { return m_valueEvaluatedAtLeastOnce; }
    void setValueEvaluatedAtLeastOnce(bool vbValue) { m_valueEvaluatedAtLeastOnce = vbValue; }

protected:
    explicit DataBoxControl(QString className);

    void copyOwnStateTo(LeafControl& copy) const override;

private:
    bool m_valueEvaluatedAtLeastOnce = false;
    QString m_visualCaption;
};
