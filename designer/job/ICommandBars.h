#pragma once

#include <QtGlobal>

class ICommandBarControl;

// The main window's command-bar host as its document windows use it.
class ICommandBars {
public:
    virtual ~ICommandBars() = default;

    // The control that carries the command id, searching every bar; nullptr when none.
    // The host keeps the control alive.
    virtual ICommandBarControl* findControl(qint32 vlId) = 0;
};
