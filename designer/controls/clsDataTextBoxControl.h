#pragma once

#include "DataBoxControl.h"

// The leaf control that prints a value computed at print time from the host's data fields.
class clsDataTextBoxControl : public DataBoxControl {
public:
    clsDataTextBoxControl();

    qint32 getType() override { return TypeDataTextBox; }
    // round(width / character width - 0.5) characters of the value's text.
    QString getValueAsFormattedString() override;

protected:
    std::span<const ListStep> listSteps() const override;
    std::shared_ptr<LeafControl> makeEmpty() const override;
};
