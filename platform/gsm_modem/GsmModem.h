#pragma once

#include "SerialPort.h"
#include "UnfinishedTexts.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AtReplyReader;

// A GSM modem spoken to with AT commands over a serial port: connect (SIM PIN entry
// included), send a text message (in text mode; one too long for a single message in PDU
// mode, as its parts), read the device information, disconnect.
// Every call answers 1 (GsmError::Succeed) or a negative GsmError code, which lastError
// keeps; no call waits longer than its time-out.
//
// A call answers once the modem has, yet never blocks its thread: while it waits, the
// thread's event loop runs, so clients' calls, windows and timers are served meanwhile.
// Another call on the same modem during that wait leaves the line alone: it answers
// PhoneBusy (lastError untouched), and information() what this connection read before.
// disconnect() or abort() during a wait ends the wait with PortClosed and closes the port;
// so does the application quitting. Either way cancelled() tells the caller that no answer
// of the modem ended the call. An owner that can drop the modem during such a wait holds it
// in a shared_ptr and calls it through a copy, so it outlives its own wait.
//
// A connect first brings a modem in any state back to command mode (ESC ends a text entry
// that an earlier program left open, then AT until it answers), so a modem that a killed
// program left waiting for a message's text is usable again.
//
// PINs: every PIN a SIM refused is remembered for that SIM (by its ICCID, else its IMSI,
// else the port), whatever modem object or program asks (see RefusedPins), and never sent
// to it again; after two refusals no PIN at all is sent to that SIM until it accepts one,
// so the SIM's last attempt is never spent. A new SIM in the port starts clean.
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

    // How often an unanswered AT is repeated at a connect before the modem counts as silent.
    static constexpr int syncTries = 3;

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
    // Connected and set up: false while a connect is still under way.
    bool isConnected() const { return m_ready && !m_abortRequested; }
    // A call of this modem waits for the modem.
    bool busy() const { return bool(m_endWait); }
    // Ends a wait in progress (its call answers PortClosed) and closes the port.
    void abort();
    // The latest call ended by abort() or the application's end, not by the modem.
    bool cancelled() const { return m_cancelled; }

    // The phone number may hold blanks, "-", "/", "." and brackets between its digits. A text
    // of printable ASCII but the backquote goes as it is (up to 160 septets: each of [\]^{|}~
    // takes two), any other of up to 70 UTF-16 units as UCS-2, one message in text mode. A
    // longer text goes in PDU mode (see ConcatenatedSms): in the GSM 7-bit alphabet whenever
    // it holds every character (one message up to 160 septets, else parts of 153), else as
    // parts of 67 UCS-2 units, up to maxParts; each part waited for as a single message is.
    // The send succeeds when every part went, and fails with the first failing part's code,
    // the parts after it unsent; the next send of that text to that number goes on under the
    // same reference with the parts not acknowledged (see UnfinishedTexts). Text mode is set
    // again after it. An empty text is refused. A message (or part) the network answered only
    // after sendMs fails with NoRespond; sent again as the next on this connection, it succeeds
    // without going twice once the modem's late "+CMGS" answer has come.
    qint32 sendText(const QString& phone, const QString& text);

    // What the modem tells of itself; a value it does not give stays empty (or 0).
    Information information();

    // The code of the latest failure; 0 while nothing failed.
    qint32 lastError() const { return m_lastError; }

private:
    struct Reply {
        enum class End { Ok, Error, TimedOut, PortFailed, Prompt, Cancelled } end = End::TimedOut;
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
    int m_charset = 0; // 0 not chosen yet, 1 IRA, 2 UCS-2
    bool m_pduMode = false; // AT+CMGF=0 is in force
    qint32 m_lastError = 0;
    bool m_ready = false; // the port is open and the modem set up
    bool m_cancelled = false;
    bool m_abortRequested = false;
    std::optional<Information> m_information; // as read on this connection
    // The command and body of the send on this connection whose network answer did not
    // come in time: the modem may have sent it all the same.
    std::optional<QByteArray> m_unanswered;
    // That send, once its late answer said it went; counts for the next send only.
    std::optional<QByteArray> m_wentLate;
    std::function<void()> m_endWait; // set while a call waits

    qint32 openPort();
    qint32 resynchronise();
    qint32 unlockSim();
    qint32 enterPin();
    QString simIdentity();
    qint32 chooseCharset(bool ucs2);
    qint32 chooseMode(bool pdu);
    // In text mode: plain ASCII as it is, any other text as UCS-2.
    qint32 sendSingle(const QString& number, const QString& text, bool plain);
    // In PDU mode, from the first part not acknowledged; parts that did not all go are kept
    // for the next send of the same text.
    qint32 sendParts(UnfinishedTexts::Entry& parts);
    // AT+CMGS, then the body and Ctrl-Z after its prompt: Succeed or the failure's code.
    // Sending again what timed out, the late "+CMGS" answer of the earlier attempt, read
    // before this one's prompt, counts as this send, and it does not go twice.
    qint32 deliver(const QByteArray& sendCommand, const QByteArray& body);
    // The late answer of the unanswered send, read from what waits on the line or taken for
    // a command's answer.
    void readLateAnswer();
    void noteLateAnswer(const Reply& reply);
    Information readInformation();
    Reply command(const QByteArray& text, int timeoutMs, bool untilPrompt = false);
    // Writes out, then reads into reader until it is done or timeoutMs have passed; the
    // event loop runs meanwhile. Without watchPort it only lets the time pass.
    Reply exchange(QByteArray out, AtReplyReader& reader, int timeoutMs, bool watchPort = true);
    void pause(int ms);
    qint32 fail(qint32 code);
    void closePort();
};
