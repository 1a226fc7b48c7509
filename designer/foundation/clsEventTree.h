#pragma once

#include "IEvent.h"

#include <QString>

#include <memory>

// The removal of one tree node: its key and its data.
class clsEventTree : public IEvent {
public:
    void init(const QString& vsSourceId, const std::shared_ptr<IObject>& voSource);
    QString getSourceId() const { return msSourceId; }

    std::shared_ptr<IObject> getSource() override { return moSource; }
    qint32 getEventType() override { return 0; }
    void setEventType(qint32) override {}

private:
    QString msSourceId;
    std::shared_ptr<IObject> moSource;
};
