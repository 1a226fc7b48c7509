#pragma once

#include "EventHandler.h"
#include "Variant.h"

#include <memory>

// The device the engine sends through. Device trouble is a result (False, a negative
// smsErrorCodeEnum) plus a WarningError through the relay, never an error; platform
// failures (a control that cannot be made) raise.
class IDeviceSender {
public:
    virtual ~IDeviceSender() = default;

    // settings[0] is the array (PIN, connection mode, connection protocol, connection parameter).
    virtual bool Init(const VariantList& settings) = 0;
    // True when the device is ready to send; raises DeviceInfo on success.
    virtual bool OpenDevice() = 0;
    // Only between a successful OpenDevice and CloseDevice.
    virtual bool SendMessage(const QString& PhoneNumber, const QString& Message) = 0;
    virtual bool CloseDevice() = 0;
    // Lets go of the device, disconnecting first when connected.
    virtual bool Release() = 0;
    virtual void setEventHandler(std::shared_ptr<EventHandler> relay) = 0;
    // The device's last error (smsErrorCodeEnum), 0 without a device.
    virtual qint32 GetLastError() = 0;
    // Connects, reports the device information, disconnects; the connection result.
    virtual qint32 TestDevice() = 0;
    // The latest call was cut short by the program's end or a Release, not answered by
    // the device: no attempt was made that counts.
    virtual bool WasCancelled() { return false; }
};
