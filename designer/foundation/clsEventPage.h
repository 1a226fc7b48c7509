#pragma once

#include "IEvent.h"

#include <memory>

// New page settings from the page-setup dialog; the listener refuses them by setting
// accept new value false.
class clsEventPage : public IEvent {
public:
    void init(const std::shared_ptr<IObject>& voSource, float vsngNewWidth, float vsngNewHeight,
              qint32 vlDocumentType)
    {
        m_source = voSource;
        m_newWidth = vsngNewWidth;
        m_newHeight = vsngNewHeight;
        m_documentType = vlDocumentType;
        m_acceptNewValue = true;
    }

    bool getAcceptNewValue() const { return m_acceptNewValue; }
    void setAcceptNewValue(bool vbValue) { m_acceptNewValue = vbValue; }
    qint32 getDocumentType() const { return m_documentType; }
    float getNewHeight() const { return m_newHeight; }
    float getNewWidth() const { return m_newWidth; }

    std::shared_ptr<IObject> getSource() override { return m_source; }
    qint32 getEventType() override { return 0; }
    void setEventType(qint32) override {}

private:
    std::shared_ptr<IObject> m_source;
    float m_newWidth = 0.0f;
    float m_newHeight = 0.0f;
    qint32 m_documentType = 0;
    bool m_acceptNewValue = true;
};
