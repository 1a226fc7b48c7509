#pragma once

#include "IEvent.h"

#include <QString>

// The objects browser asks to delete the control with this id; the listener sets cancel
// event when the deletion failed.
class clsEventObjectBrowser : public IEvent {
public:
    void init(const QString& vsSourceId)
    {
        m_sourceId = vsSourceId;
        m_cancelEvent = false;
    }

    bool getCancelEvent() const { return m_cancelEvent; }
    void setCancelEvent(bool vbValue) { m_cancelEvent = vbValue; }
    QString getSourceId() const { return m_sourceId; }

    std::shared_ptr<IObject> getSource() override { return nullptr; }
    qint32 getEventType() override { return 0; }
    void setEventType(qint32) override {}

private:
    QString m_sourceId;
    bool m_cancelEvent = false;
};
