#pragma once

#include "LeafControl.h"

// The leaf control that prints a fixed text: its value is the text itself.
class clsLabelControl : public LeafControl {
public:
    clsLabelControl();

    QString getControlFullTypeAsString() override { return QStringLiteral("Label"); }
    qint32 getType() override { return TypeLabel; }

    // round(width / character width - 0.5) characters of the text.
    QString getValueAsFormattedString() override;
    // More than one line fits when the height holds them.
    bool valueWillBeFullyDisplayed(qint16& viNumberOfLinesRequired) override;
    // The text, whatever is asked; a label shows no expression.
    QString getVisualObjectCaption(bool vbValueOrExpression = true) override;
    QString getVisualObjectToolTip(bool = true) override { return {}; }

protected:
    std::span<const ListStep> listSteps() const override;
    std::shared_ptr<LeafControl> makeEmpty() const override;
};
