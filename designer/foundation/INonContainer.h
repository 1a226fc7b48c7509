#pragma once

#include "IProperty.h"

#include <QString>

#include <memory>

class IListenerNonContainer;

// What a leaf control has beyond IGeneralControl: its type, its value, its printable
// text, the text-measuring listener and its caption on screen.
class INonContainer {
public:
    static constexpr qint32 TypeDataTextBox = 0;
    static constexpr qint32 TypeLabel = 1;
    static constexpr qint32 TypeAggregationDataTextBox = 2;
    static constexpr qint32 TypePicture = 4;

    virtual ~INonContainer() = default;

    virtual std::shared_ptr<IProperty> getTextJustification() = 0;
    virtual std::shared_ptr<IProperty> getLineBreak() = 0;
    virtual qint32 getType() = 0;
    virtual std::shared_ptr<IProperty> getValue() = 0;
    // The text the control prints, cut to what fits its width; "" on failure, never raises.
    virtual QString getValueAsFormattedString() = 0;
    // Keeps one listener, not owned, replacing any earlier one; nullptr clears it.
    virtual void addListenerNonContainer(IListenerNonContainer* voListener) = 0;
    // Whether the value fits; viNumberOfLinesRequired receives the lines it needs. False on
    // failure, never raises.
    virtual bool valueWillBeFullyDisplayed(qint16& viNumberOfLinesRequired) = 0;
    // true: the value; false: the expression text that setVisualCaption stored.
    virtual QString getVisualObjectCaption(bool vbValueOrExpression = true) = 0;
    virtual QString getVisualObjectToolTip(bool vbExpression = true) = 0;
    virtual void setVisualCaption(const QString& vsValue) = 0;
};
