#pragma once

#include "IEvent.h"
#include "Variant.h"

#include <QString>

#include <memory>

class IListenerProperty;

// A typed attribute of a template control: id, caption, editor kind, value with its
// value state (0 has a value, 2 has none), edit and expression locks and the id of the
// expression that drives it.
class IProperty {
public:
    virtual ~IProperty() = default;

    virtual bool getReplaceSpecialChars() = 0;
    virtual void setReplaceSpecialChars(bool vbValue) = 0;
    virtual QString getExpressionId() = 0;
    virtual bool setExpressionId(const QString& vsValue) = 0;
    virtual QString getId() = 0;
    virtual bool setId(const QString& vsValue) = 0;
    virtual QString getIdToDisplay() = 0;
    virtual bool setIdToDisplay(const QString& vsValue) = 0;
    virtual bool getIsLocked() = 0;
    virtual void setIsLocked(bool vbValue) = 0;
    virtual bool getIsLockedEdit() = 0;
    virtual void setIsLockedEdit(bool vbValue) = 0;
    virtual bool getIsLockedExpression() = 0;
    virtual void setIsLockedExpression(bool vbValue) = 0;
    virtual qint32 getPropertyEditorType() = 0;
    virtual void setPropertyEditorType(qint32 vValue) = 0;
    virtual qint32 getPropertyValueType() = 0;
    virtual Variant getValue() = 0;
    virtual bool setValue(const Variant& vvntValue, bool vbMayChangeValueState) = 0;
    virtual qint32 getValueState() = 0;
    virtual bool setValueState(qint32 vValue) = 0;
    // The listener is not owned.
    virtual void addListenerProperty(IListenerProperty* voListener) = 0;
    virtual void dispatchEvent(const std::shared_ptr<IEvent>& voEvent) = 0;
};
