#pragma once

#include "SerialPort.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A GSM modem spoken to with AT commands over a serial port: connect (SIM PIN entry
// included), send a text message in text mode, read the device information, disconnect.
// Every call answers 1 (GsmError::Succeed) or a negative GsmError code, which lastError
// keeps; no call waits longer than its time-out. One thread.
//
// A PIN the SIM refused is never sent again to the same port in this process, whatever
// modem object asks: a SIM locks itself after a few wrong PINs.
class GsmModem {
public:
    struct Timeouts {
        int commandMs = 5000; // one command's answer
        int sendMs = 60000; // the network's answer to a sent message
        int simReadyMs = 10000; // the SIM's start after a PIN was accepted
    };

    struct Information {
        QString manufacturer;
        QString model;
        QString imei;
        QString network;
        qint32 batteryLevel = 0; // percent
        qint32 signalLevel = 0; // 0-31, 99 when not known
        QString firmware;
        QString time;
        QString smscNumber;
        QString hardware;
    };

    GsmModem();
    explicit GsmModem(Timeouts timeouts);
    ~GsmModem(); // disconnects

    GsmModem(const GsmModem&) = delete;
    GsmModem& operator=(const GsmModem&) = delete;

    // Empty: the SIM must not ask for one.
    void setPin(const QString& pin) { m_pin = pin; }
    // "COM1, 9600", "/dev/ttyUSB0, 115200" (see SerialAddress).
    void setConnectionParameter(const QString& parameter) { m_parameter = parameter; }

    qint32 connect();
    qint32 disconnect();
    bool isConnected() const { return m_port.isOpen(); }

    // The phone number may hold blanks, "-", "/", "." and brackets between its digits. A text
    // of printable ASCII goes as it is (up to 160 characters), any other as UCS-2 (up to 70).
    qint32 sendText(const QString& phone, const QString& text);

    // What the modem tells of itself; a value it does not give stays empty (or 0).
    Information information();

    // The code of the latest failure; 0 while nothing failed.
    qint32 lastError() const { return m_lastError; }

private:
    struct Reply {
        enum class End { Ok, Error, TimedOut, PortFailed, Prompt } end = End::TimedOut;
        qint32 code = 0; // the GsmError code of a failed answer
        QList<QByteArray> lines; // the information lines
        // The first line starting with prefix, without it; empty when there is none.
        QByteArray line(const QByteArray& prefix) const;
        bool ok() const { return end == End::Ok; }
    };

    Timeouts m_timeouts;
    SerialPort m_port;
    QString m_device;
    QString m_pin;
    QString m_parameter;
    QByteArray m_input;
    int m_charset = 0; // 0 not chosen yet, 1 IRA, 2 UCS-2
    qint32 m_lastError = 0;

    qint32 openPort();
    qint32 unlockSim();
    qint32 enterPin();
    qint32 chooseCharset(bool ucs2);
    Reply command(const QByteArray& text, int timeoutMs, bool untilPrompt = false);
    Reply await(const QByteArray& echo, QDeadlineTimer deadline, bool untilPrompt);
    qint32 fail(qint32 code);
};
