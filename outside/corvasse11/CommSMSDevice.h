#pragma once

#include <QString>
#include <QStringList>

// The device a manager sends through. Results are codes: 1 success, a negative
// CommDeviceError otherwise.
class CommSMSDevice {
public:
    virtual ~CommSMSDevice() = default;

    // Opens and prepares the device (PIN, text mode) unless it is open already.
    virtual int connectDevice() = 0;
    virtual void disconnectDevice() = 0;
    virtual bool isConnected() const = 0;
    // A call of the device waits for it (and serves the event loop meanwhile).
    virtual bool isBusy() const { return false; }
    // Connects when needed and sends one text.
    virtual int sendText(const QString& phone, const QString& text) = 0;
    // Ends a call that waits on the device: it answers NoAnswer and the connection is dropped.
    virtual void abort() {}
    // Connects, reads the ten device values into info, disconnects.
    virtual int testDevice(QStringList& info) = 0;
};

namespace CommDeviceError {
constexpr int Ok = 1;
constexpr int BadParameter = -1;     // the connection parameter names no port or speed
constexpr int NotSupported = -2;     // a protocol other than AT commands
constexpr int PortNotOpened = -3;    // no such port, or it cannot be opened
constexpr int NoAnswer = -4;         // the device did not answer in time
constexpr int PinRefused = -5;       // the SIM wants a PIN that is missing or wrong
constexpr int SendRefused = -6;      // the device refused the message
constexpr int BadNumber = -7;        // a phone number with other than digits, a leading + and separators
constexpr int BadText = -8;          // an empty text, one with control characters or a too long one
constexpr int SendTimedOut = -9;     // the device, connected, did not answer the send in time
}
