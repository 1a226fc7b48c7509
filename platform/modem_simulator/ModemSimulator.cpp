#include "ModemSimulator.h"

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {
qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What a modem checks of a PDU before it sends it: hexadecimal, and as many octets after the
// service-centre field as AT+CMGS announced.
bool pduLengthMatches(const QByteArray& hex, int length)
{
    static const QByteArray digits = "0123456789ABCDEFabcdef";
    if (hex.size() < 2 || hex.size() % 2 != 0 || !std::all_of(hex.begin(), hex.end(), [](char c) { return digits.contains(c); }))
        return false;
    const QByteArray octets = QByteArray::fromHex(hex);
    return octets.size() - 1 - uchar(octets[0]) == length;
}

// Every simulator's SIM is a SIM of its own, also across test runs (the refused PINs of
// SIMs are kept for the user).
QByteArray nextIccid()
{
    QByteArray iccid = "8949";
    for (int i = 0; i < 15; ++i)
        iccid += char('0' + QRandomGenerator::global()->bounded(10));
    return iccid;
}
} // namespace

ModemSimulator::ModemSimulator() : m_iccid(nextIccid())
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        throw std::runtime_error("no pseudo terminal");
    m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
    m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    m_thread = std::thread([this] { run(); });
}

ModemSimulator::~ModemSimulator()
{
    m_stop = true;
    m_thread.join();
    ::close(m_slave);
    ::close(m_master);
}

void ModemSimulator::setSimState(const QByteArray& state)
{
    std::lock_guard lock(m_mutex);
    m_state = state;
}

void ModemSimulator::setPin(const QByteArray& pin)
{
    std::lock_guard lock(m_mutex);
    m_pin = pin;
}

void ModemSimulator::setSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

void ModemSimulator::insertSim(const QByteArray& iccid, const QByteArray& pin, const QByteArray& state)
{
    std::lock_guard lock(m_mutex);
    m_iccid = iccid;
    m_pin = pin;
    m_state = state;
    m_wrongPins = 0;
}

QByteArray ModemSimulator::iccid() const
{
    std::lock_guard lock(m_mutex);
    return m_iccid;
}

void ModemSimulator::setPromptDelay(int ms)
{
    std::lock_guard lock(m_mutex);
    m_promptDelayMs = ms;
}

void ModemSimulator::setSendDelay(int ms)
{
    std::lock_guard lock(m_mutex);
    m_sendDelayMs = ms;
}

bool ModemSimulator::inTextEntry() const
{
    std::lock_guard lock(m_mutex);
    return m_inText;
}

void ModemSimulator::setAnswer(const QByteArray& prefix, const QList<QByteArray>& lines)
{
    std::lock_guard lock(m_mutex);
    m_answers.insert(prefix, lines);
}

void ModemSimulator::setSendAnswer(const QList<QByteArray>& lines)
{
    std::lock_guard lock(m_mutex);
    m_sendAnswer = lines;
}

void ModemSimulator::setSendAnswerOf(int message, const QList<QByteArray>& lines)
{
    std::lock_guard lock(m_mutex);
    m_sendAnswersOf.insert(message, lines);
}

QList<QByteArray> ModemSimulator::commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

QList<ModemSimulator::Message> ModemSimulator::messages() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

int ModemSimulator::pinAttempts() const
{
    std::lock_guard lock(m_mutex);
    return m_pinAttempts;
}

QByteArray ModemSimulator::simState() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

void ModemSimulator::run()
{
    while (!m_stop) {
        {
            std::lock_guard lock(m_mutex);
            writeDue();
        }
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
            continue;
        char bytes[256];
        const ssize_t n = ::read(m_master, bytes, sizeof bytes);
        if (n <= 0)
            continue;
        std::lock_guard lock(m_mutex);
        if (m_silent)
            continue;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = bytes[i];
            if (m_inText) {
                if (c == '\x1a') {
                    m_inText = false;
                    const QByteArray body = std::exchange(m_buffer, {});
                    const int index = m_textsEnded++;
                    QList<QByteArray> lines = m_sendAnswersOf.value(index, m_sendAnswer);
                    if (m_pduLength < 0 || pduLengthMatches(body, m_pduLength))
                        m_messages.append({m_textAddress, body, m_pduLength, lines, m_ucs2 && m_pduLength < 0});
                    else
                        lines = {"+CMS ERROR: 304"};
                    QByteArray answer;
                    for (const QByteArray& line : lines)
                        answer += "\r\n" + line + "\r\n";
                    m_due.erase(std::remove_if(m_due.begin(), m_due.end(), [](const auto& d) { return d.second == "\r\n> "; }), m_due.end());
                    m_due.append({nowMs() + m_sendDelayMs, answer});
                    writeDue();
                } else if (c == '\x1b') {
                    m_inText = false;
                    m_buffer.clear();
                    m_due.clear(); // a prompt not given yet is not given any more
                } else {
                    m_buffer += c;
                }
            } else if (c == '\r') {
                const QByteArray command = std::exchange(m_buffer, {}).trimmed();
                if (m_echo)
                    write(command + "\r");
                if (!command.isEmpty())
                    handle(command);
            } else if (c != '\n' && c != '\x1b') { // ESC outside a text is nothing
                m_buffer += c;
            }
        }
    }
}

void ModemSimulator::handle(const QByteArray& command)
{
    m_commands.append(command);
    for (auto it = m_answers.cbegin(); it != m_answers.cend(); ++it) {
        if (command.startsWith(it.key())) {
            reply(it.value());
            return;
        }
    }
    static const QHash<QByteArray, QByteArray> info{
        {"AT+CGMI", "Maker Inc."},
        {"AT+CGMM", "M1"},
        {"AT+CGSN", "351234567890123"},
        {"AT+COPS?", "+COPS: 0,0,\"Net, Inc.\",0"},
        {"AT+CBC", "+CBC: 0,80"},
        {"AT+CSQ", "+CSQ: 20,99"},
        {"AT+CGMR", "+CGMR: 1.0.7"},
        {"AT+CCLK?", "+CCLK: \"24/05/10,12:00:00+08\""},
        {"AT+CSCA?", "+CSCA: \"+4917100\",145"},
        {"ATI", "Hardware 2"},
    };
    if (command == "AT+CCID") {
        if (m_iccid.isEmpty())
            reply({"ERROR"});
        else
            reply({"+CCID: " + m_iccid, "OK"});
    } else if (info.contains(command)) {
        QByteArray line = info.value(command);
        // The operator's name and the service centre are texts in the chosen character set.
        if (m_ucs2 && (command == "AT+COPS?" || command == "AT+CSCA?")) {
            const qsizetype open = line.indexOf('"');
            const qsizetype close = line.indexOf('"', open + 1);
            QByteArray hex;
            for (const char c : line.mid(open + 1, close - open - 1))
                hex += QByteArray::number(uchar(c), 16).rightJustified(4, '0').toUpper();
            line = line.left(open + 1) + hex + line.mid(close);
        }
        reply({line, "OK"});
    } else if (command == "ATE0") {
        m_echo = false;
        reply({"OK"});
    } else if (command == "AT+CPIN?") {
        reply({"+CPIN: " + m_state, "OK"});
    } else if (command.startsWith("AT+CPIN=")) {
        if (m_state != "SIM PIN") {
            reply({"+CME ERROR: 3"});
            return;
        }
        ++m_pinAttempts;
        if (command.mid(8) == '"' + m_pin + '"') {
            m_state = "READY";
            reply({"OK"});
            return;
        }
        if (++m_wrongPins >= 3)
            m_state = "SIM PUK";
        reply({"+CME ERROR: 16"});
    } else if (command.startsWith("AT+CMGS=")) {
        bool isLength = false;
        const int length = command.mid(8).toInt(&isLength);
        if (m_pduMode ? !isLength || length < 1 : !command.startsWith("AT+CMGS=\"")) {
            reply({"ERROR"});
            return;
        }
        m_textAddress = m_pduMode ? QByteArray() : command.mid(9, command.indexOf('"', 9) - 9);
        m_pduLength = m_pduMode ? length : -1;
        m_inText = true;
        m_due.append({nowMs() + m_promptDelayMs, "\r\n> "});
        writeDue();
    } else if (command == "AT+CMGF=0" || command == "AT+CMGF=1") {
        m_pduMode = command == "AT+CMGF=0";
        reply({"OK"});
    } else if (command.startsWith("AT+CSCS=")) {
        m_ucs2 = command == "AT+CSCS=\"UCS2\"";
        reply({"OK"});
    } else if (command == "AT" || command.startsWith("AT+CMEE=") || command.startsWith("AT+CSMP=")) {
        reply({"OK"});
    } else {
        reply({"ERROR"});
    }
}

void ModemSimulator::reply(const QList<QByteArray>& lines)
{
    for (const QByteArray& line : lines)
        write("\r\n" + line + "\r\n");
}

void ModemSimulator::writeDue()
{
    const qint64 now = nowMs();
    while (!m_due.isEmpty() && m_due.first().first <= now)
        write(m_due.takeFirst().second);
}

void ModemSimulator::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}
