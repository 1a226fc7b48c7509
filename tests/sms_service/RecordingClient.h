#pragma once

#include "ISMSSenderEvents.h"

#include <QStringList>

// Records the engine's events in order, one short line each.
class RecordingClient : public ISMSSenderEvents {
public:
    QStringList events;

    void WarningError(qint32 errCode, const QString& extraInfo) override
    {
        events.append(QStringLiteral("Warning %1 '%2'").arg(errCode).arg(extraInfo));
    }
    void DeviceInfo(const DeviceInformation& info) override
    {
        events.append(QStringLiteral("DeviceInfo ") + info.Manufacturer);
    }
    void SMSSent(const QString& phone, const QString& Message, qint32 queueCount) override
    {
        events.append(QStringLiteral("Sent %1 %2 %3").arg(phone, Message).arg(queueCount));
    }
    void SMSSentFailed(const QString& phone, const QString& Message, qint32 errorCode) override
    {
        events.append(QStringLiteral("Failed %1 %2 %3").arg(phone, Message).arg(errorCode));
    }
    void SMSQueueChanged(qint32 currentSize) override { events.append(QStringLiteral("Queue %1").arg(currentSize)); }
    void EngineStatus(EngineStatusEnum status) override { events.append(QStringLiteral("Status %1").arg(status)); }

    QStringList take() { return std::exchange(events, {}); }
};
