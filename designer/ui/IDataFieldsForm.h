#pragma once

#include <memory>

class QWidget;
class clsDataFields;

// The data-fields pane's form as the main window uses it.
class IDataFieldsForm {
public:
    virtual ~IDataFieldsForm() = default;

    // The form's window, hosted in its pane; its caption is the pane's title.
    virtual QWidget* getWindow() = 0;
    virtual void loadDataFields(const std::shared_ptr<clsDataFields>& voDataFields) = 0;
};
