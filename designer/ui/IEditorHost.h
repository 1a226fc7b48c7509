#pragma once

#include <QString>

// What the template editor needs of the main window it lives in: keeping the objects
// browser in step with the canvas. The main window implements it next to its window
// class; the editor finds it on the parent given to initDoc.
class IEditorHost {
public:
    virtual ~IEditorHost() = default;

    // A control was just created on the canvas: the browser adds it under its parent.
    virtual void addObjectToBrowser(const QString& vsControlId) = 0;
    // Controls were pasted: the browser rebuilds its tree from the control tree.
    virtual void refreshBrowser() = 0;
};
