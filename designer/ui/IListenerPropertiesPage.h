#pragma once

#include <QString>

// What the properties pane tells its host, the main window. The pane keeps one such
// listener, not owned; the call is synchronous and what it raises is cleared by the pane.
class IListenerPropertiesPage {
public:
    virtual ~IListenerPropertiesPage() = default;

    // The user changed the shown control's "name" property through the text editor and the
    // new value was stored.
    virtual void nameChanged(const QString& vsName) = 0;
};
