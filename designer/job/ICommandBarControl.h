#pragma once

#include <QtGlobal>

// One control of the main window's command bars, as a document window sees it: the
// command's id and its checked state. showAsPopup opens the command bar the control
// belongs to as a popup menu at the mouse position.
class ICommandBarControl {
public:
    virtual ~ICommandBarControl() = default;

    virtual qint32 getId() const = 0;
    virtual bool getChecked() const = 0;
    virtual void setChecked(bool vbValue) = 0;
    virtual void showAsPopup() = 0;
};
