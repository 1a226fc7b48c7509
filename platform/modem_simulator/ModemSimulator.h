#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

// A GSM modem at the far end of a pseudo terminal, answering AT commands from a thread of
// its own: echo until ATE0, a SIM (with an ICCID of its own) that wants a PIN or not and
// locks after three wrong ones, messages taken after the "> " prompt, the device
// information. Messages go in text mode (AT+CMGF=1, AT+CMGS="<number>") or in PDU mode
// (AT+CMGF=0, AT+CMGS=<length>); a send in the other mode's form is an error, and so is a
// PDU whose length is not the one given (+CMS ERROR: 304, the message not taken). Any
// answer can be replaced per command, the prompt and the network's answer to a message can
// be delayed, and the modem can be made to answer nothing at all.
class ModemSimulator {
public:
    struct Message {
        QByteArray address; // as it stood between the quotes of AT+CMGS; empty in PDU mode
        QByteArray body; // up to the Ctrl-Z: the text, or in PDU mode the PDU in hexadecimal
        int pduLength = -1; // the TPDU length that AT+CMGS gave in PDU mode
        QList<QByteArray> answer; // the lines the modem answered once the text had come
        bool ucs2 = false; // in text mode under AT+CSCS="UCS2": address and text in hexadecimal UTF-16
    };

    // What the modem answers to a message it sends, unless told otherwise.
    static inline const QList<QByteArray> sentAnswer{"+CMGS: 7", "OK"};

    ModemSimulator();
    ~ModemSimulator();
    ModemSimulator(const ModemSimulator&) = delete;
    ModemSimulator& operator=(const ModemSimulator&) = delete;

    // The terminal a modem driver opens; "<path>, 9600" as a connection parameter.
    QString devicePath() const { return m_slavePath; }
    QString connectionParameter() const { return m_slavePath + QStringLiteral(", 9600"); }

    // "READY", "SIM PIN", "SIM PUK".
    void setSimState(const QByteArray& state);
    void setPin(const QByteArray& pin);
    void setSilent(bool silent);
    // Puts another SIM in: its own ICCID (none: AT+CCID is an error), PIN and state, no
    // wrong PINs counted yet.
    void insertSim(const QByteArray& iccid, const QByteArray& pin, const QByteArray& state);
    QByteArray iccid() const;
    // The "> " prompt comes this long after AT+CMGS; the modem takes text meanwhile.
    void setPromptDelay(int ms);
    // The answer to a message's text comes this long after its Ctrl-Z.
    void setSendDelay(int ms);
    // The modem takes a message's text (after AT+CMGS, until Ctrl-Z or ESC).
    bool inTextEntry() const;
    // The lines answered to every command that starts with prefix, instead of the usual ones.
    void setAnswer(const QByteArray& prefix, const QList<QByteArray>& lines);
    // The lines answered once a message's text has come (instead of +CMGS and OK); none
    // at all leaves the modem silent after the text.
    void setSendAnswer(const QList<QByteArray>& lines);
    // The lines answered to the message of that index (0 the first this simulator took),
    // instead of those of setSendAnswer.
    void setSendAnswerOf(int message, const QList<QByteArray>& lines);

    QList<QByteArray> commands() const;
    QList<Message> messages() const;
    int pinAttempts() const;
    QByteArray simState() const;

private:
    void run();
    void handle(const QByteArray& command);
    void reply(const QList<QByteArray>& lines);
    void write(const QByteArray& bytes);
    void writeDue();

    int m_master = -1;
    int m_slave = -1; // held so the terminal stays up between the driver's opens
    QString m_slavePath;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;

    mutable std::mutex m_mutex;
    bool m_echo = true;
    bool m_silent = false;
    bool m_inText = false;
    bool m_pduMode = false;
    int m_pduLength = -1; // of the message being entered
    bool m_ucs2 = false; // AT+CSCS="UCS2": texts go out in hexadecimal, and stay so until changed
    QByteArray m_state = "READY";
    QByteArray m_iccid;
    int m_promptDelayMs = 0;
    int m_sendDelayMs = 0;
    // Answers waiting for their time: when (steady clock, ms) and what.
    QList<std::pair<qint64, QByteArray>> m_due;
    QByteArray m_pin = "1234";
    int m_pinAttempts = 0;
    int m_wrongPins = 0;
    QByteArray m_textAddress;
    QByteArray m_buffer;
    QHash<QByteArray, QList<QByteArray>> m_answers;
    QList<QByteArray> m_sendAnswer = sentAnswer;
    QHash<int, QList<QByteArray>> m_sendAnswersOf;
    int m_textsEnded = 0;
    QList<QByteArray> m_commands;
    QList<Message> m_messages;
};
