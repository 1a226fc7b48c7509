#pragma once

#include "Dispatch.h"
#include "ISMSSenderEvents.h"
#include "ServiceDefines.h"

#include <QString>

class SMSSender;

// The class clients create: every member goes to the process's one engine or to the
// settings file, and every engine event is raised again to this object's client, also
// those another client's call caused. Errors of a call's own (its arguments' count or
// conversion) name the source "Tessaly10". No objects travel, so:
// - a queue (GetQueueItems, SetQueueItems) is an array whose first element is the array
//   of field names and every further one a row in that order; GetQueueItems gives
//   ("DeliveryDate", "Phone", "Message"), SetQueueItems finds "phone", "Message" and
//   "deliveryDate" by name without regard to letter case, in any order;
// - a message list (SendList) is an array of (phone, text) pairs, or Nothing;
// - device settings are an array in the field order of DeviceSettingsType.
class SMSManager : public Dispatch, private ISMSSenderEvents {
public:
    static constexpr const char* progId = "Tessaly10.SMSManager";
    static constexpr const char* classId = "{51FCE870-6EDA-4FAD-9958-B44DC516807A}";

    // Makes the process's engine when there is none yet; its errors reach the caller.
    SMSManager();
    // Over a given engine and settings folder.
    SMSManager(SMSSender& engine, QString settingsFolder);
    ~SMSManager() override;
    SMSManager(const SMSManager&) = delete;
    SMSManager& operator=(const SMSManager&) = delete;

    QString typeName() const override { return QStringLiteral("SMSManager"); }

private:
    SMSSender& moSMSSender;
    QString m_settingsFolder;

    void defineMembers();

    void WarningError(qint32 errCode, const QString& extraInfo) override;
    void DeviceInfo(const DeviceInformation& info) override;
    void SMSSent(const QString& phone, const QString& Message, qint32 queueCount) override;
    void SMSSentFailed(const QString& phone, const QString& Message, qint32 errorCode) override;
    void SMSQueueChanged(qint32 currentSize) override;
    void EngineStatus(EngineStatusEnum status) override;
};
