#include "GsmModem.h"

#include "GsmError.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

namespace {

constexpr int maxAsciiText = 160;
constexpr int maxUcs2Text = 70;
constexpr int maxNumberDigits = 20;
constexpr int simPollMs = 200;

// Port -> digest of the PIN its SIM refused; process-wide, so a new modem object on the
// same port does not try it again.
QHash<QString, QByteArray>& refusedPins()
{
    static QHash<QString, QByteArray> refused;
    return refused;
}

QByteArray digestOf(const QString& pin)
{
    return QCryptographicHash::hash(pin.toUtf8(), QCryptographicHash::Sha256);
}

QByteArray ucs2Hex(const QString& text)
{
    QByteArray hex;
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

bool isPlainAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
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

qint32 errorNumber(const QByteArray& line, qint32 (*map)(int))
{
    bool ok = false;
    const int n = line.mid(line.indexOf(':') + 1).trimmed().toInt(&ok);
    return ok ? map(n) : GsmError::UnknownCode;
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
    m_port.close();
}

qint32 GsmModem::fail(qint32 code)
{
    m_lastError = code;
    return code;
}

qint32 GsmModem::connect()
{
    if (isConnected())
        return fail(GsmError::PortOpened);
    const qint32 opened = openPort();
    if (opened != GsmError::Succeed) {
        m_port.close();
        return fail(opened);
    }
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
    m_input.clear();
    m_charset = 0;

    const Reply echoOff = command("ATE0", m_timeouts.commandMs);
    if (!echoOff.ok())
        return echoOff.code;
    command("AT+CMEE=1", m_timeouts.commandMs); // numeric error codes where the modem can
    if (const qint32 sim = unlockSim(); sim != GsmError::Succeed)
        return sim;
    const Reply textMode = command("AT+CMGF=1", m_timeouts.commandMs);
    return textMode.ok() ? GsmError::Succeed : textMode.code;
}

qint32 GsmModem::unlockSim()
{
    const Reply r = command("AT+CPIN?", m_timeouts.commandMs);
    if (!r.ok())
        return r.code;
    const QByteArray state = r.line("+CPIN:");
    if (state == "READY")
        return GsmError::Succeed;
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

qint32 GsmModem::enterPin()
{
    if (m_pin.isEmpty())
        return GsmError::SimPinRequired;
    // Anything but 4 to 8 digits is no PIN, and would end up inside the command line.
    static const QRegularExpression pinRule(QStringLiteral("^[0-9]{4,8}$"));
    if (!pinRule.match(m_pin).hasMatch())
        return GsmError::IncorrectPassword;
    const QByteArray digest = digestOf(m_pin);
    if (refusedPins().value(m_device) == digest)
        return GsmError::IncorrectPassword;

    const Reply entered = command("AT+CPIN=\"" + m_pin.toLatin1() + '"', m_timeouts.commandMs);
    if (!entered.ok()) {
        // Also a PIN without an answer counts as refused: the SIM may have counted it.
        refusedPins().insert(m_device, digest);
        const bool pinCause = entered.code == GsmError::Fail || entered.code == GsmError::UnknownCode;
        return pinCause ? GsmError::IncorrectPassword : entered.code;
    }

    // The SIM takes a moment to start; it may answer busy meanwhile.
    const QDeadlineTimer ready(m_timeouts.simReadyMs);
    qint32 last = GsmError::UnexpectedAnswer;
    for (;;) {
        const Reply r = command("AT+CPIN?", m_timeouts.commandMs);
        const QByteArray state = r.line("+CPIN:");
        if (r.ok() && state == "READY") {
            refusedPins().remove(m_device);
            return GsmError::Succeed;
        }
        if (r.ok() && state == "SIM PUK") {
            refusedPins().insert(m_device, digest);
            return GsmError::SimPukRequired;
        }
        last = r.ok() ? GsmError::UnexpectedAnswer : r.code;
        if (r.ok() && state == "SIM PIN")
            last = GsmError::IncorrectPassword;
        if (ready.hasExpired())
            break;
        QThread::msleep(simPollMs);
    }
    if (last == GsmError::IncorrectPassword)
        refusedPins().insert(m_device, digest);
    return last;
}

qint32 GsmModem::disconnect()
{
    if (!isConnected())
        return fail(GsmError::PortClosed);
    m_port.close();
    return GsmError::Succeed;
}

qint32 GsmModem::chooseCharset(bool ucs2)
{
    const int wanted = ucs2 ? 2 : 1;
    if (m_charset == wanted)
        return GsmError::Succeed;
    // Plain text goes with the modem's default when it knows no IRA; UCS-2 must be set.
    const Reply charset = command(ucs2 ? "AT+CSCS=\"UCS2\"" : "AT+CSCS=\"IRA\"", m_timeouts.commandMs);
    if (ucs2 && !charset.ok())
        return charset.code;
    const Reply coding = command(ucs2 ? "AT+CSMP=17,167,0,8" : "AT+CSMP=17,167,0,0", m_timeouts.commandMs);
    if (ucs2 && !coding.ok())
        return coding.code;
    m_charset = wanted;
    return GsmError::Succeed;
}

qint32 GsmModem::sendText(const QString& phone, const QString& text)
{
    if (!isConnected())
        return fail(GsmError::PortClosed);
    static const QRegularExpression separators(QStringLiteral("[ ()/.\\-]"));
    static const QRegularExpression numberRule(QStringLiteral("^\\+?[0-9*#]+$"));
    const QString number = QString(phone).remove(separators);
    if (!numberRule.match(number).hasMatch())
        return fail(GsmError::InvalidCharacters);
    if (number.size() - (number.startsWith(QLatin1Char('+')) ? 1 : 0) > maxNumberDigits)
        return fail(GsmError::NumberTooLong);
    const bool ascii = isPlainAscii(text);
    if (text.size() > (ascii ? maxAsciiText : maxUcs2Text))
        return fail(GsmError::TextTooLong);
    if (const qint32 c = chooseCharset(!ascii); c != GsmError::Succeed)
        return fail(c);

    const QByteArray address = ascii ? number.toLatin1() : ucs2Hex(number);
    const QByteArray type = number.startsWith(QLatin1Char('+')) ? "145" : "129";
    const Reply prompt = command("AT+CMGS=\"" + address + "\"," + type, m_timeouts.commandMs, true);
    if (prompt.end != Reply::End::Prompt) {
        if (prompt.end == Reply::End::TimedOut)
            m_port.write("\x1b", QDeadlineTimer(m_timeouts.commandMs)); // leave the text entry
        return fail(prompt.ok() ? GsmError::UnexpectedAnswer : prompt.code);
    }
    const QByteArray body = (ascii ? text.toLatin1() : ucs2Hex(text)) + '\x1a';
    const QDeadlineTimer deadline(m_timeouts.sendMs);
    if (!m_port.write(body, deadline))
        return fail(GsmError::PortWrite);
    const Reply sent = await({}, deadline, false);
    return sent.ok() ? GsmError::Succeed : fail(sent.code);
}

GsmModem::Information GsmModem::information()
{
    Information info;
    if (!isConnected())
        return info;
    // A modem that stops answering costs one time-out, not one per value.
    bool silent = false;
    const auto ask = [&](const QByteArray& cmd) {
        Reply r;
        if (!silent) {
            r = command(cmd, m_timeouts.commandMs);
            silent = r.end == Reply::End::TimedOut || r.end == Reply::End::PortFailed;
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
    m_port.discardInput();
    m_input.clear();
    const QDeadlineTimer deadline(timeoutMs);
    if (!m_port.write(text + '\r', deadline)) {
        Reply r;
        r.end = Reply::End::PortFailed;
        r.code = GsmError::PortWrite;
        return r;
    }
    return await(text, deadline, untilPrompt);
}

GsmModem::Reply GsmModem::await(const QByteArray& echo, QDeadlineTimer deadline, bool untilPrompt)
{
    Reply reply;
    for (;;) {
        qsizetype end;
        while ((end = m_input.indexOf('\n')) >= 0) {
            const QByteArray line = m_input.left(end).trimmed();
            m_input.remove(0, end + 1);
            if (line.isEmpty() || line == echo)
                continue;
            if (line == "OK") {
                reply.end = Reply::End::Ok;
                return reply;
            }
            if (line == "ERROR" || line.startsWith("+CME ERROR:") || line.startsWith("+CMS ERROR:")) {
                reply.end = Reply::End::Error;
                reply.code = line == "ERROR"              ? GsmError::Fail
                             : line.startsWith("+CME") ? errorNumber(line, GsmError::fromCme)
                                                          : errorNumber(line, GsmError::fromCms);
                return reply;
            }
            reply.lines.append(line);
        }
        if (untilPrompt && m_input.trimmed().startsWith('>')) {
            m_input.clear();
            reply.end = Reply::End::Prompt;
            return reply;
        }
        switch (m_port.readSome(m_input, deadline)) {
        case SerialPort::Read::Data: break;
        case SerialPort::Read::TimedOut:
            reply.end = Reply::End::TimedOut;
            reply.code = GsmError::NoRespond;
            return reply;
        case SerialPort::Read::Failed:
            reply.end = Reply::End::PortFailed;
            reply.code = GsmError::PortRead;
            return reply;
        }
    }
}
