#include "GsmModem.h"

#include "AtReplyReader.h"
#include "ConcatenatedSms.h"
#include "Gsm7Alphabet.h"
#include "GsmError.h"
#include "RefusedPins.h"
#include "UnfinishedTexts.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>

namespace {

constexpr int maxNumberDigits = 20;
constexpr int simPollMs = 200;
constexpr int syncTryMs = 1000; // a modem in command mode answers AT at once

QByteArray ucs2Hex(const QString& text)
{
    QByteArray hex;
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// Each concatenated message has its own reference, also across the modems of a process; a
// random start keeps those of a restarted program apart from the last ones it sent.
quint8 nextReference()
{
    static std::atomic<quint32> next{QRandomGenerator::global()->generate()};
    return quint8(next++);
}

// The values of an answer such as 0,0,"Net, Inc.",7: split at commas outside quotes,
// quotes removed.
QList<QByteArray> fieldsOf(const QByteArray& answer)
{
    QList<QByteArray> fields;
    QByteArray current;
    bool quoted = false;
    for (const char c : answer) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.append(std::exchange(current, {}).trimmed());
        else
            current += c;
    }
    fields.append(current.trimmed());
    return fields;
}

} // namespace

QByteArray GsmModem::Reply::line(const QByteArray& prefix) const
{
    for (const QByteArray& l : lines)
        if (l.startsWith(prefix))
            return l.mid(prefix.size()).trimmed();
    return {};
}

GsmModem::GsmModem() : GsmModem(Timeouts{}) {}

GsmModem::GsmModem(Timeouts timeouts) : m_timeouts(timeouts) {}

GsmModem::~GsmModem()
{
    closePort();
}

qint32 GsmModem::fail(qint32 code)
{
    m_lastError = code;
    return code;
}

void GsmModem::closePort()
{
    m_port.close();
    m_ready = false;
    m_abortRequested = false;
    m_information.reset();
    m_unanswered.reset();
    m_wentLate.reset();
}

void GsmModem::abort()
{
    if (m_endWait) {
        // The waiting call closes the port once it has stopped watching it.
        m_abortRequested = true;
        m_endWait();
        return;
    }
    closePort();
}

qint32 GsmModem::connect()
{
    if (busy())
        return GsmError::PhoneBusy;
    m_cancelled = false;
    if (isConnected())
        return fail(GsmError::PortOpened);
    const qint32 opened = openPort();
    if (opened != GsmError::Succeed) {
        closePort();
        return fail(opened);
    }
    m_ready = true;
    return GsmError::Succeed;
}

qint32 GsmModem::openPort()
{
    const std::optional<SerialAddress> address = SerialAddress::parse(m_parameter);
    if (!address)
        return GsmError::PortProperty;
    if (!m_port.open(*address))
        return GsmError::PortFail;
    const QString canonical = QFileInfo(address->device).canonicalFilePath();
    m_device = canonical.isEmpty() ? address->device : canonical;
    m_charset = 0;
    m_pduMode = false;
    m_information.reset();

    if (const qint32 sync = resynchronise(); sync != GsmError::Succeed)
        return sync;
    const Reply echoOff = command("ATE0", m_timeouts.commandMs);
    if (!echoOff.ok())
        return echoOff.code;
    command("AT+CMEE=1", m_timeouts.commandMs); // numeric error codes where the modem can
    if (const qint32 sim = unlockSim(); sim != GsmError::Succeed)
        return sim;
    const Reply textMode = command("AT+CMGF=1", m_timeouts.commandMs);
    return textMode.ok() ? GsmError::Succeed : textMode.code;
}

// Whatever an earlier program left the modem doing (a message's text half entered, a
// command half written), ESC ends a text entry and the line end closes a command line;
// then AT must be answered before anything else is sent.
qint32 GsmModem::resynchronise()
{
    const int tryMs = qMin(m_timeouts.commandMs, syncTryMs);
    bool heard = false;
    bool escape = true;
    for (int i = 0; i < syncTries; ++i) {
        m_port.discardInput();
        AtReplyReader reader("AT");
        const Reply r = exchange(escape ? QByteArray("\x1b" "AT\r") : QByteArray("AT\r"), reader, tryMs);
        if (r.ok())
            return GsmError::Succeed;
        escape = r.end == Reply::End::TimedOut;
        if (r.end == Reply::End::Error)
            heard = true; // in command mode; the line held more than the AT
        else if (r.end != Reply::End::TimedOut)
            return r.code;
    }
    return heard ? GsmError::Succeed : GsmError::NoRespond;
}

qint32 GsmModem::unlockSim()
{
    const Reply r = command("AT+CPIN?", m_timeouts.commandMs);
    if (!r.ok())
        return r.code;
    const QByteArray state = r.line("+CPIN:");
    if (state == "READY") {
        // Unlocked by someone: its count of wrong PINs starts again.
        if (RefusedPins::process().anyCounted()) {
            const QString sim = simIdentity();
            if (!m_cancelled && m_port.isOpen())
                RefusedPins::process().accepted(sim);
        }
        return GsmError::Succeed;
    }
    if (state == "SIM PIN")
        return enterPin();
    if (state == "SIM PUK")
        return GsmError::SimPukRequired;
    if (state == "SIM PIN2")
        return GsmError::SimPin2Required;
    if (state == "SIM PUK2")
        return GsmError::SimPuk2Required;
    if (state.startsWith("PH-"))
        return GsmError::PhoneSecurity;
    return GsmError::UnexpectedAnswer;
}

// The SIM's own identity, readable before its PIN: the ICCID, else the IMSI; the port when
// the modem tells neither.
QString GsmModem::simIdentity()
{
    static const QRegularExpression idRule(QStringLiteral("^[0-9A-Fa-f]{6,22}$"));
    const auto idOf = [](const Reply& r, const QByteArray& prefix) -> QString {
        if (!r.ok())
            return {};
        for (QByteArray line : r.lines) {
            if (line.startsWith(prefix))
                line = line.mid(prefix.size());
            const QString id = QString::fromLatin1(line.replace('"', QByteArray()).trimmed());
            if (idRule.match(id).hasMatch())
                return id.toUpper();
        }
        return {};
    };
    const Reply iccid = command("AT+CCID", m_timeouts.commandMs);
    if (const QString id = idOf(iccid, "+CCID:"); !id.isEmpty())
        return QStringLiteral("ICCID ") + id;
    if (iccid.end == Reply::End::Error) {
        if (const QString id = idOf(command("AT+CIMI", m_timeouts.commandMs), "+CIMI:"); !id.isEmpty())
            return QStringLiteral("IMSI ") + id;
    }
    return QStringLiteral("port ") + m_device;
}

qint32 GsmModem::enterPin()
{
    if (m_pin.isEmpty())
        return GsmError::SimPinRequired;
    // Anything but 4 to 8 digits is no PIN, and would end up inside the command line.
    static const QRegularExpression pinRule(QStringLiteral("^[0-9]{4,8}\\z"));
    if (!pinRule.match(m_pin).hasMatch())
        return GsmError::IncorrectPassword;
    const QString sim = simIdentity();
    if (m_cancelled || !m_port.isOpen())
        return GsmError::PortClosed;
    RefusedPins& pins = RefusedPins::process();
    if (!pins.mayOffer(sim, m_pin))
        // This PIN is known wrong; any other waits for the user, who has the last attempt.
        return pins.wasRefused(sim, m_pin) ? GsmError::IncorrectPassword : GsmError::SimPinRequired;
    const auto refused = [&] { pins.refused(sim, m_pin); };

    const Reply entered = command("AT+CPIN=\"" + m_pin.toLatin1() + '"', m_timeouts.commandMs);
    if (!entered.ok()) {
        // Also a PIN without an answer counts as refused: the SIM may have counted it.
        refused();
        const bool pinCause = entered.code == GsmError::Fail || entered.code == GsmError::UnknownCode;
        return pinCause ? GsmError::IncorrectPassword : entered.code;
    }

    // The SIM takes a moment to start; it may answer busy meanwhile.
    const QDeadlineTimer ready(m_timeouts.simReadyMs);
    qint32 last = GsmError::UnexpectedAnswer;
    for (;;) {
        const Reply r = command("AT+CPIN?", m_timeouts.commandMs);
        if (r.end == Reply::End::Cancelled)
            return r.code;
        const QByteArray state = r.line("+CPIN:");
        if (r.ok() && state == "READY") {
            pins.accepted(sim);
            return GsmError::Succeed;
        }
        if (r.ok() && state == "SIM PUK") {
            refused();
            return GsmError::SimPukRequired;
        }
        last = r.ok() ? GsmError::UnexpectedAnswer : r.code;
        if (r.ok() && state == "SIM PIN")
            last = GsmError::IncorrectPassword;
        if (ready.hasExpired())
            break;
        pause(simPollMs);
    }
    if (last == GsmError::IncorrectPassword)
        refused();
    return last;
}

qint32 GsmModem::disconnect()
{
    if (busy()) {
        abort();
        return GsmError::Succeed;
    }
    m_cancelled = false;
    if (!isConnected())
        return fail(GsmError::PortClosed);
    closePort();
    return GsmError::Succeed;
}

qint32 GsmModem::chooseCharset(bool ucs2)
{
    const int wanted = ucs2 ? 2 : 1;
    if (m_charset == wanted)
        return GsmError::Succeed;
    // Plain text goes with the modem's default when it knows no IRA; UCS-2 must be set.
    // A modem that does not answer is no modem to go on with.
    const auto given = [ucs2](const Reply& r) {
        return r.ok() || (!ucs2 && r.end == Reply::End::Error);
    };
    const Reply charset = command(ucs2 ? "AT+CSCS=\"UCS2\"" : "AT+CSCS=\"IRA\"", m_timeouts.commandMs);
    if (!given(charset))
        return charset.code;
    const Reply coding = command(ucs2 ? "AT+CSMP=17,167,0,8" : "AT+CSMP=17,167,0,0", m_timeouts.commandMs);
    if (!given(coding))
        return coding.code;
    m_charset = wanted;
    return GsmError::Succeed;
}

qint32 GsmModem::sendText(const QString& phone, const QString& text)
{
    if (busy())
        return GsmError::PhoneBusy;
    m_cancelled = false;
    if (!isConnected())
        return fail(GsmError::PortClosed);
    static const QRegularExpression separators(QStringLiteral("[ ()/.\\-]"));
    static const QRegularExpression numberRule(QStringLiteral("^\\+?[0-9*#]+\\z"));
    const QString number = QString(phone).remove(separators);
    if (!numberRule.match(number).hasMatch())
        return fail(GsmError::InvalidCharacters);
    if (number.size() - (number.startsWith(QLatin1Char('+')) ? 1 : 0) > maxNumberDigits)
        return fail(GsmError::NumberTooLong);
    // An empty message tells its reader nothing and still costs a send: refused as an empty number is.
    if (text.isEmpty())
        return fail(GsmError::InvalidCharacters);
    const bool plain = Gsm7Alphabet::isPlainAscii(text);
    if (plain ? Gsm7Alphabet::septetsOf(text) <= ConcatenatedSms::gsm7SingleSeptets
              : text.size() <= ConcatenatedSms::ucs2SingleUnits)
        return sendSingle(number, text, plain);
    UnfinishedTexts& unfinished = UnfinishedTexts::process();
    std::optional<UnfinishedTexts::Entry> parts;
    if (unfinished.contains(number, text))
        parts = unfinished.take(simIdentity(), number, text);
    if (!parts) {
        const QList<QByteArray> pdus =
            ConcatenatedSms::submitPdus(number, text, Gsm7Alphabet::holds(text), nextReference());
        if (pdus.isEmpty())
            return fail(GsmError::TextTooLong);
        parts = UnfinishedTexts::Entry{QString(), number, text, pdus};
    }
    return sendParts(*parts);
}

qint32 GsmModem::sendSingle(const QString& number, const QString& text, bool plain)
{
    if (const qint32 m = chooseMode(false); m != GsmError::Succeed)
        return fail(m);
    if (const qint32 c = chooseCharset(!plain); c != GsmError::Succeed)
        return fail(c);
    const QByteArray address = plain ? number.toLatin1() : ucs2Hex(number);
    const QByteArray type = number.startsWith(QLatin1Char('+')) ? "145" : "129";
    const qint32 sent = deliver("AT+CMGS=\"" + address + "\"," + type, plain ? text.toLatin1() : ucs2Hex(text));
    return sent == GsmError::Succeed ? sent : fail(sent);
}

qint32 GsmModem::sendParts(UnfinishedTexts::Entry& parts)
{
    qint32 result = chooseMode(true);
    bool attempted = false;
    while (result == GsmError::Succeed && parts.acknowledged < parts.pdus.size()) {
        const QByteArray& pdu = parts.pdus[parts.acknowledged];
        attempted = true;
        // "00": the service centre the SIM holds, as text mode uses.
        result = deliver("AT+CMGS=" + QByteArray::number(pdu.size()), "00" + pdu.toHex().toUpper());
        if (result == GsmError::Succeed)
            ++parts.acknowledged;
    }
    // A part that failed may still have reached the phone: the retry goes on with this set.
    if (result != GsmError::Succeed && attempted) {
        if (parts.sim.isEmpty())
            parts.sim = simIdentity();
        UnfinishedTexts::process().keep(std::move(parts));
    }
    // Back to what single messages rely on; should the modem not take it now, the next
    // single message tries again.
    chooseMode(false);
    return result == GsmError::Succeed ? result : fail(result);
}

qint32 GsmModem::chooseMode(bool pdu)
{
    if (m_pduMode == pdu)
        return GsmError::Succeed;
    const Reply r = command(pdu ? "AT+CMGF=0" : "AT+CMGF=1", m_timeouts.commandMs);
    if (!r.ok())
        return r.code;
    m_pduMode = pdu;
    return GsmError::Succeed;
}

qint32 GsmModem::deliver(const QByteArray& sendCommand, const QByteArray& body)
{
    const QByteArray send = sendCommand + '\r' + body;
    readLateAnswer();
    if (std::exchange(m_wentLate, std::nullopt) == send)
        return GsmError::Succeed; // the earlier attempt went after its time-out
    const Reply prompt = command(sendCommand, m_timeouts.commandMs, true);
    if (prompt.end != Reply::End::Prompt) {
        // The prompt may still come, or the OK read (never the answer to this command) was a
        // late one to an earlier message while the modem waits for this text: leave the text
        // entry rather than leave it open. After an error the modem is in command mode, where
        // some modems would take the ESC into the next command line.
        if (prompt.end == Reply::End::TimedOut || prompt.end == Reply::End::Cancelled || prompt.ok())
            m_port.writeSome("\x1b");
        if (std::exchange(m_wentLate, std::nullopt) == send)
            return GsmError::Succeed;
        return prompt.ok() ? GsmError::UnexpectedAnswer : prompt.code;
    }
    AtReplyReader result;
    const Reply sent = exchange(body + '\x1a', result, m_timeouts.sendMs);
    if (sent.end == Reply::End::TimedOut)
        m_unanswered = send;
    else if (sent.ok() || sent.end == Reply::End::Error)
        m_unanswered.reset(); // the line is in step again
    return sent.ok() ? GsmError::Succeed : sent.code;
}

void GsmModem::readLateAnswer()
{
    if (!m_unanswered)
        return;
    QByteArray in;
    m_port.readAvailable(in);
    AtReplyReader reader;
    reader.feed(in);
    Reply r;
    r.end = reader.end() == AtReplyReader::End::Ok ? Reply::End::Ok : Reply::End::TimedOut;
    r.lines = reader.lines();
    noteLateAnswer(r);
    if (reader.end() == AtReplyReader::End::Error)
        m_unanswered.reset(); // refused after all
}

// Only a sent message is answered "+CMGS: <reference>".
void GsmModem::noteLateAnswer(const Reply& reply)
{
    if (!m_unanswered || !reply.ok())
        return;
    for (const QByteArray& line : reply.lines)
        if (line.startsWith("+CMGS:")) {
            m_wentLate = std::exchange(m_unanswered, std::nullopt);
            return;
        }
}

GsmModem::Information GsmModem::information()
{
    if (busy() || !isConnected())
        return m_information.value_or(Information{});
    m_cancelled = false;
    Information info = readInformation();
    if (!m_cancelled && isConnected())
        m_information = info;
    return info;
}

GsmModem::Information GsmModem::readInformation()
{
    Information info;
    // The names come in the character set last chosen: UCS-2 after such a message, also one
    // that an earlier connection or program sent. A modem that stops answering costs one
    // time-out, not one per value.
    bool silent = chooseCharset(false) != GsmError::Succeed;
    const auto ask = [&](const QByteArray& cmd) {
        Reply r;
        if (!silent) {
            r = command(cmd, m_timeouts.commandMs);
            silent = r.end == Reply::End::TimedOut || r.end == Reply::End::PortFailed || r.end == Reply::End::Cancelled;
        }
        return r;
    };
    const auto text = [&](const QByteArray& cmd) {
        const Reply r = ask(cmd);
        if (!r.ok())
            return QString();
        QByteArray value = r.lines.join(' ');
        const QByteArray prefix = cmd.mid(2) + ':';
        if (value.startsWith(prefix))
            value = value.mid(prefix.size()).trimmed();
        return QString::fromLatin1(value);
    };
    const auto field = [&](const QByteArray& cmd, const QByteArray& prefix, int index) {
        return fieldsOf(ask(cmd).line(prefix)).value(index);
    };
    info.manufacturer = text("AT+CGMI");
    info.model = text("AT+CGMM");
    info.imei = text("AT+CGSN");
    info.network = QString::fromLatin1(field("AT+COPS?", "+COPS:", 2));
    info.batteryLevel = field("AT+CBC", "+CBC:", 1).toInt();
    info.signalLevel = field("AT+CSQ", "+CSQ:", 0).toInt();
    info.firmware = text("AT+CGMR");
    info.time = QString::fromLatin1(field("AT+CCLK?", "+CCLK:", 0));
    info.smscNumber = QString::fromLatin1(field("AT+CSCA?", "+CSCA:", 0));
    info.hardware = text("ATI");
    return info;
}

GsmModem::Reply GsmModem::command(const QByteArray& text, int timeoutMs, bool untilPrompt)
{
    // What is left of an earlier answer (one that came too late) must not answer this one.
    readLateAnswer();
    m_port.discardInput();
    AtReplyReader reader(text, untilPrompt);
    const Reply reply = exchange(text + '\r', reader, timeoutMs);
    noteLateAnswer(reply);
    return reply;
}

void GsmModem::pause(int ms)
{
    AtReplyReader none;
    exchange({}, none, ms, false);
}

GsmModem::Reply GsmModem::exchange(QByteArray out, AtReplyReader& reader, int timeoutMs, bool watchPort)
{
    Reply reply;
    const auto result = [&](Reply::End end, qint32 code) {
        reply.end = end;
        reply.code = code;
        reply.lines = reader.lines();
        return reply;
    };
    if (m_abortRequested || m_cancelled)
        return result(Reply::End::Cancelled, GsmError::PortClosed);
    if (!m_port.isOpen())
        return result(Reply::End::PortFailed, GsmError::PortClosed);

    enum class Outcome { Waiting, Answered, TimedOut, WriteFailed, ReadFailed, Aborted } outcome = Outcome::Waiting;
    QEventLoop loop;
    QSocketNotifier readable(m_port.descriptor(), QSocketNotifier::Read);
    QSocketNotifier writable(m_port.descriptor(), QSocketNotifier::Write);
    QTimer timer;
    readable.setEnabled(watchPort);
    writable.setEnabled(false);
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    const auto end = [&](Outcome o) {
        if (outcome != Outcome::Waiting)
            return;
        outcome = o;
        readable.setEnabled(false);
        writable.setEnabled(false);
        timer.stop();
        loop.quit();
    };
    const auto pump = [&] {
        while (!out.isEmpty()) {
            const qsizetype n = m_port.writeSome(out);
            if (n < 0)
                return end(Outcome::WriteFailed);
            if (n == 0)
                break;
            out.remove(0, n);
        }
        writable.setEnabled(!out.isEmpty());
        if (!watchPort)
            return;
        QByteArray in;
        const SerialPort::Read read = m_port.readAvailable(in);
        if (reader.feed(in) != AtReplyReader::End::Pending)
            return end(Outcome::Answered);
        if (read == SerialPort::Read::Failed)
            end(Outcome::ReadFailed);
    };
    QObject::connect(&readable, &QSocketNotifier::activated, &loop, pump);
    QObject::connect(&writable, &QSocketNotifier::activated, &loop, pump);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { end(Outcome::TimedOut); });

    m_endWait = [&] { end(Outcome::Aborted); };
    pump();
    if (outcome == Outcome::Waiting) {
        timer.start(qMax(0, timeoutMs));
        loop.exec();
    }
    m_endWait = nullptr;

    switch (outcome) {
    case Outcome::Waiting: // the event loop was told to end: the application quits
        m_cancelled = true;
        return result(Reply::End::Cancelled, GsmError::PortClosed);
    case Outcome::Aborted:
        m_cancelled = true;
        closePort();
        return result(Reply::End::Cancelled, GsmError::PortClosed);
    case Outcome::TimedOut: return result(Reply::End::TimedOut, GsmError::NoRespond);
    case Outcome::WriteFailed: return result(Reply::End::PortFailed, GsmError::PortWrite);
    case Outcome::ReadFailed: return result(Reply::End::PortFailed, GsmError::PortRead);
    case Outcome::Answered: break;
    }
    switch (reader.end()) {
    case AtReplyReader::End::Ok: return result(Reply::End::Ok, 0);
    case AtReplyReader::End::Prompt: return result(Reply::End::Prompt, 0);
    default: return result(Reply::End::Error, reader.code());
    }
}
