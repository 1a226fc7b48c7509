#pragma once

#include "GsmModem.h"
#include "IDeviceSender.h"
#include "ServiceDefines.h"

#include <memory>

// The GSM device: a modem on a serial port, driven by AT commands. Every failed connect,
// send or disconnect reports the modem's code as one WarningError; every successful
// connect reports the device information.
// The enumerator DeviceKylix hides this name at namespace scope: there the class is
// `class DeviceKylix`.
class DeviceKylix : public IDeviceSender {
public:
    DeviceKylix();
    explicit DeviceKylix(GsmModem::Timeouts timeouts);
    ~DeviceKylix() override;

    // The engine's device factory: a DeviceKylix for DeviceKylix, nullptr for any other type.
    static std::shared_ptr<IDeviceSender> create(DeviceTypeEnum type);

    // Makes the modem; False, with the modem made but not set up, unless settings[0] holds
    // four values. The connection mode and protocol choose among links a serial modem
    // does not have, so only the PIN and the connection parameter are used.
    bool Init(const VariantList& settings) override;
    bool OpenDevice() override;
    // Raises 91 before Init.
    bool SendMessage(const QString& PhoneNumber, const QString& Message) override;
    bool CloseDevice() override;
    bool Release() override;
    void setEventHandler(std::shared_ptr<EventHandler> relay) override { m_relay = std::move(relay); }
    qint32 GetLastError() override;
    qint32 TestDevice() override;

private:
    GsmModem::Timeouts m_timeouts;
    std::unique_ptr<GsmModem> moIODevice;
    std::shared_ptr<EventHandler> m_relay;

    void report(qint32 code);
    void raiseDeviceInfo();
};
