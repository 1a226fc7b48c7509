#pragma once

#include "IEvent.h"
#include "IProperty.h"

#include <memory>

// A control's question to its positioning listener: may this positioning property take
// this value? Accepted once init has run, until the listener says otherwise.
class clsEventControlPositioning : public IEvent {
public:
    void init(const std::shared_ptr<IObject>& voSource, const std::shared_ptr<IProperty>& voProperty,
              float vsngValue);

    bool getAcceptNewValue() const { return m_acceptNewValue; }
    void setAcceptNewValue(bool vbValue) { m_acceptNewValue = vbValue; }
    std::shared_ptr<IProperty> getProperty() const { return m_property; }
    float getNewValue() const { return m_newValue; }

    std::shared_ptr<IObject> getSource() override { return m_source; }
    qint32 getEventType() override { return 0; }
    void setEventType(qint32) override {}

private:
    bool m_acceptNewValue = false;
    std::shared_ptr<IObject> m_source;
    std::shared_ptr<IProperty> m_property;
    float m_newValue = 0.0f;
};
