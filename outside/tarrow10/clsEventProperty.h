#pragma once

#include "IEvent.h"
#include "Variant.h"

#include <QString>

#include <memory>

// A proposed change of a property's value: its source, the new value and the object id.
// A listener refuses the change with setAcceptNewValue(false). Event type 1 is "value
// before change", 2 "edit expression value".
class clsEventProperty : public IEvent {
public:
    void init(const std::shared_ptr<IObject>& voSource, const Variant& vvntNewValue, const QString& vsObjectId);

    bool getAcceptNewValue() const { return m_acceptNewValue; }
    void setAcceptNewValue(bool vbValue) { m_acceptNewValue = vbValue; }
    Variant getNewValue() const { return m_newValue; }
    void setNewValue(const Variant& vvntValue) { m_newValue = vvntValue; }
    QString getObjectId() const { return m_objectId; }

    std::shared_ptr<IObject> getSource() override { return m_source; }
    qint32 getEventType() override { return m_eventType; }
    void setEventType(qint32 vlValue) override { m_eventType = vlValue; }

private:
    std::shared_ptr<IObject> m_source;
    Variant m_newValue;
    QString m_objectId;
    qint32 m_eventType = 0;
    bool m_acceptNewValue = true;
};
