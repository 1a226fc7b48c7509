#pragma once

#include "IProperty.h"
#include "Variant.h"
#include "clsObjectList.h"

#include <QString>

#include <memory>

// The properties pane's model: the shown control's id and property list, the property whose
// editor is or was last open, and the pane's state. The properties in the list are the
// control's own, so a value stored here changes the control.
class clsPropertiesPage {
public:
    static constexpr qint32 StateNotReady = 1; // clicks and scrolling are ignored
    static constexpr qint32 StateShown = 2; // rows shown, no editor open
    static constexpr qint32 StateEditing = 3; // an editor is open

    qint32 getStateCurrent() const { return mlState; }
    void setStateCurrent(qint32 vlState) { mlState = vlState; }
    QString getObjectId() const { return msObjectId; }
    std::shared_ptr<IProperty> getPropertyCurrent() const { return moPropertyCurrent; }
    void setPropertyCurrent(const std::shared_ptr<IProperty>& voProperty) { moPropertyCurrent = voProperty; }
    // The list's entry at a 0-based position; nullptr while not ready. A position outside
    // the list raises 9.
    std::shared_ptr<IProperty> getProperty(qint32 vlIndex) const;
    // Keeps the list, the id ("" without a list), and makes the model not ready.
    void setProperties(const QString& vsObjectId, const std::shared_ptr<clsObjectList>& voProperties);
    // Stores a value in the current property, its value state left alone on a refusal.
    // False for a refusal, a missing property or any failure.
    bool setValueForCurrentProperty(const Variant& vvntValue);

private:
    qint32 mlState = StateNotReady;
    QString msObjectId;
    std::shared_ptr<clsObjectList> moProperties;
    std::shared_ptr<IProperty> moPropertyCurrent;
};
