#pragma once

#include "IListenerPropertiesPage.h"
#include "IPropertiesForm.h"
#include "frmPropertiesPage.h"

// The properties pane as the main window hosts it: its nameChanged event goes to the
// handler the main window sets.
class PropertiesForm : public frmPropertiesPage, public IPropertiesForm, private IListenerPropertiesPage {
public:
    PropertiesForm() { addListenerPropertiesPage(this); }

    QWidget* getWindow() override { return this; }
    void addListenerProperty(IListenerProperty* voListener) override { frmPropertiesPage::addListenerProperty(voListener); }
    void showTheseProperties(const QString& vsObjectId, const std::shared_ptr<clsObjectList>& voProperties) override
    {
        frmPropertiesPage::showTheseProperties(vsObjectId, voProperties);
    }
    void setNameChangedHandler(NameChanged voNameChanged) override { m_nameChanged = std::move(voNameChanged); }

private:
    void nameChanged(const QString& vsName) override
    {
        if (m_nameChanged)
            m_nameChanged(vsName);
    }

    NameChanged m_nameChanged;
};
