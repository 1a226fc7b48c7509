#pragma once

#include <functional>

class IDataFieldsForm;
class IEditorWindow;
class IObjectsBrowserForm;
class IPropertiesForm;

// Makes the windows the main window hosts: the three pane forms and the template editor.
// Each made object lives as long as its window, which the main window takes over.
struct DesignerForms {
    std::function<IDataFieldsForm*()> dataFields;
    std::function<IObjectsBrowserForm*()> objectsBrowser;
    std::function<IPropertiesForm*()> properties;
    std::function<IEditorWindow*()> editor;

    // The designer's own forms.
    static DesignerForms standard();
};
