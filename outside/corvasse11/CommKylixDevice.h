#pragma once

#include "CommSMSDevice.h"
#include "GsmModem.h"

#include <QString>

#include <memory>

// The GSM device's settings and the device itself: an AT-command modem on a serial
// port. ConnectionParameter is "port, speed": a device path (/dev/ttyUSB0) or a COM
// name (COM1 is /dev/ttyS0). Serial, infrared and Bluetooth ports are all serial
// devices here; only the AT-command protocol is spoken. A changed setting applies from
// the next connection: the open one is closed, once a call waiting on it has its answer.
// The modem's waits run the event loop (see GsmModem): a test while a send waits answers
// from the send's connection (its device values are read once per connection), and a send
// or connect while another call waits answers NoAnswer without touching the line. A send
// the connected modem does not answer in time is SendTimedOut.
class CommKylixDevice : public CommSMSDevice {
public:
    QString PINCode() const { return m_pin; }
    void setPINCode(const QString& pin);
    QString ConnectionParameter() const { return m_parameter; }
    void setConnectionParameter(const QString& parameter);
    // 1 serial port, 2 infrared, 3 Bluetooth.
    int ConnectionMode() const { return m_mode; }
    void setConnectionMode(int mode);
    // 1 AT commands, 2 FBus, 3 MBus.
    int ConnectionProtocol() const { return m_protocol; }
    void setConnectionProtocol(int protocol);

    int connectDevice() override;
    void disconnectDevice() override;
    bool isConnected() const override { return m_modem && m_modem->isConnected(); }
    bool isBusy() const override { return m_modem && m_modem->busy(); }
    int sendText(const QString& phone, const QString& text) override;
    void abort() override;
    int testDevice(QStringList& info) override;

    // The port path and speed that a connection parameter names; false when it names none.
    static bool parseParameter(const QString& parameter, QString& path, int& baud);

    // How long the device may take to answer a command, and to send a message.
    int commandTimeoutMs = 3000;
    int sendTimeoutMs = 30000;

private:
    QString m_pin;
    QString m_parameter = QStringLiteral("COM1, 9600");
    int m_mode = 1;
    int m_protocol = 1;
    // Made per connection, with the time-outs of the moment; shared, so a call that waits
    // keeps it while a disconnect drops it.
    std::shared_ptr<GsmModem> m_modem;
    bool m_disconnectPending = false;

    // Carries out a disconnect that came while a call waited.
    void settle();
};
