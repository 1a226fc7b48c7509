#pragma once

#include "IEvent.h"

#include <QString>

#include <memory>

// An event about a tree node that carries only the node's key; it has no source object.
class clsEventTreeNode : public IEvent {
public:
    void init(const QString& vsSourceId) { msSourceId = vsSourceId; }
    QString getSourceId() const { return msSourceId; }

    std::shared_ptr<IObject> getSource() override { return nullptr; }
    qint32 getEventType() override { return 0; }
    void setEventType(qint32) override {}

private:
    QString msSourceId;
};
