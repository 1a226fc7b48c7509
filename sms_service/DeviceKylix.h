#pragma once

#include "GsmModem.h"
#include "IDeviceSender.h"
#include "ServiceDefines.h"

#include <memory>

// The GSM device: a modem on a serial port, driven by AT commands. Every failed connect,
// send or disconnect reports the modem's code as one WarningError; every successful
// connect reports the device information. The modem's waits run the event loop (see
// GsmModem), so any member may be called while another waits: a TestDevice while a tick
// holds the connection answers from it, and a Release ends the wait first.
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
    // four values. A serial port, infrared or Bluetooth (modes 1-3) is a serial device
    // here and AT commands (protocol 1) the one protocol: with any other mode or protocol
    // every open, send and test answers ERR_NOT_SUPPORT.
    bool Init(const VariantList& settings) override;
    bool OpenDevice() override;
    // Raises 91 before Init.
    bool SendMessage(const QString& PhoneNumber, const QString& Message) override;
    bool CloseDevice() override;
    bool Release() override;
    void setEventHandler(std::shared_ptr<EventHandler> relay) override { m_relay = std::move(relay); }
    qint32 GetLastError() override;
    qint32 TestDevice() override;
    bool WasCancelled() override;

private:
    GsmModem::Timeouts m_timeouts;
    // Shared: a member whose call waits keeps the modem while a Release drops it.
    std::shared_ptr<GsmModem> moIODevice;
    std::shared_ptr<EventHandler> m_relay;
    bool m_spoken = true; // the settings name a link and protocol the driver speaks

    void report(qint32 code);
    void reportFailure(const GsmModem& modem, qint32 code);
    void raiseDeviceInfo(GsmModem& modem);
};
