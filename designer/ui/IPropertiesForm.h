#pragma once

#include <QString>

#include <functional>
#include <memory>

class IListenerProperty;
class QWidget;
class clsObjectList;

// The properties pane's form as the main window uses it.
class IPropertiesForm {
public:
    using NameChanged = std::function<void(const QString& vsName)>;

    virtual ~IPropertiesForm() = default;

    // The form's window, hosted in its pane; its caption is the pane's title.
    virtual QWidget* getWindow() = 0;
    // One listener, not owned; a second call replaces the first.
    virtual void addListenerProperty(IListenerProperty* voListener) = 0;
    // A null list clears the pane.
    virtual void showTheseProperties(const QString& vsObjectId, const std::shared_ptr<clsObjectList>& voProperties) = 0;
    // The handler of the form's nameChanged event.
    virtual void setNameChangedHandler(NameChanged nameChanged) = 0;
};
