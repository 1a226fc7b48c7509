#pragma once

#include "ServiceDefines.h"

// The engine's events, in the order clients know them. Every client object of the process
// registers one listener and re-raises each event to its own client.
class ISMSSenderEvents {
public:
    virtual ~ISMSSenderEvents() = default;

    virtual void WarningError(qint32 errCode, const QString& extraInfo) = 0;
    virtual void DeviceInfo(const DeviceInformation& info) = 0;
    virtual void SMSSent(const QString& phone, const QString& Message, qint32 queueCount) = 0;
    virtual void SMSSentFailed(const QString& phone, const QString& Message, qint32 errorCode) = 0;
    virtual void SMSQueueChanged(qint32 currentSize) = 0;
    virtual void EngineStatus(EngineStatusEnum status) = 0;
};
