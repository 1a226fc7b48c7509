#pragma once

#include "IDataFieldsForm.h"
#include "frmDataFieldsTree.h"

// The data-fields pane as the main window hosts it.
class DataFieldsForm : public frmDataFieldsTree, public IDataFieldsForm {
public:
    QWidget* getWindow() override { return this; }
    void loadDataFields(const std::shared_ptr<clsDataFields>& voDataFields) override
    {
        frmDataFieldsTree::loadDataFields(voDataFields);
    }
};
