#pragma once

#include "IEvent.h"

#include <QString>

// A drawn control was moved, resized, given another font size or selected.
class clsEventVisualObject : public IEvent {
public:
    void init(const QString& vsSourceId, const QString& vsSourceParentId)
    {
        m_sourceId = vsSourceId;
        m_sourceParentId = vsSourceParentId;
    }

    QString getSourceId() const { return m_sourceId; }
    QString getSourceParentId() const { return m_sourceParentId; }

    std::shared_ptr<IObject> getSource() override { return nullptr; }
    qint32 getEventType() override { return 0; }
    void setEventType(qint32) override {}

private:
    QString m_sourceId;
    QString m_sourceParentId;
};
