#pragma once

#include "ServiceDefines.h"

#include <QObject>

// The relay a device reports through: each member raises the signal of the same meaning
// with the same arguments, nothing else. The engine passes them on to its clients.
class EventHandler : public QObject {
    Q_OBJECT
public:
    void WarningError(qint32 errCode, const QString& extraInfo) { emit warningError(errCode, extraInfo); }
    void DeviceInfo(const DeviceInformation& info) { emit deviceInfo(info); }

signals:
    void warningError(qint32 errCode, const QString& extraInfo);
    void deviceInfo(const DeviceInformation& info);
};
