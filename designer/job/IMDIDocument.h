#pragma once

#include <QString>

class ICommandBarControl;
class ICommandBars;
class QWidget;

// How the MDI main window talks to a document window without knowing its class. Every
// command the user picks is offered to the active document first; the main window
// carries out only the commands the document declines. initDoc runs once, after the
// main window has wired the document.
class IMDIDocument {
public:
    virtual ~IMDIDocument() = default;

    // True when the document handled the command (it reads voTool's id and may read and
    // set its checked state); false leaves the command to the main window.
    virtual bool commandHandler(ICommandBarControl* voTool)
    {
        (void)voTool;
        return false;
    }

    // vfrmParent is the main window, vabBar its command-bar host (kept by the host), the
    // file name the template path and vbNew whether the template is new. True when the
    // document received a command-bar host.
    virtual bool initDoc(QWidget* vfrmParent, ICommandBars* vabBar, const QString& vsFileName, bool vbNew)
    {
        (void)vfrmParent;
        (void)vabBar;
        (void)vsFileName;
        (void)vbNew;
        return false;
    }
};
