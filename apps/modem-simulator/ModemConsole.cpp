#include "ModemConsole.h"

#include "ModemSimulator.h"
#include "SubmitPdu.h"

#include <unistd.h>

namespace {

// Hexadecimal UTF-16 as the modem took it under AT+CSCS="UCS2", in UTF-8.
QByteArray fromUcs2(const QByteArray& hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
    return text.toUtf8();
}

// What a message said, as its receiver reads it.
QByteArray describe(const ModemSimulator::Message& m)
{
    if (m.ucs2)
        return "to " + fromUcs2(m.address) + ": \"" + fromUcs2(m.body) + '"';
    if (m.pduLength < 0)
        return "to " + m.address + ": \"" + m.body + '"';
    const SubmitPdu pdu = SubmitPdu::decode(m.body);
    if (!pdu.error.isEmpty())
        return "in PDU mode, unreadable (" + pdu.error.toUtf8() + "): " + m.body;
    QByteArray text = "to " + pdu.number();
    if (pdu.count > 0)
        text += " (part " + QByteArray::number(pdu.sequence) + " of " + QByteArray::number(pdu.count) + ')';
    return text + ": \"" + pdu.text.toUtf8() + '"';
}

} // namespace

ModemConsole::ModemConsole(ModemSimulator& modem, bool trace, FILE* out)
    : m_modem(modem), m_trace(trace), m_out(out), m_input(STDIN_FILENO, QSocketNotifier::Read)
{
    connect(&m_input, &QSocketNotifier::activated, this, [this] { readInput(); });
    connect(&m_poll, &QTimer::timeout, this, [this] { printNew(); });
    m_poll.start(100);
}

void ModemConsole::readInput()
{
    char bytes[512];
    const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n <= 0) {
        m_input.setEnabled(false);
        return;
    }
    m_pending.append(bytes, n);
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (!line.isEmpty())
            print(command(line));
    }
}

QByteArray ModemConsole::command(const QByteArray& line)
{
    const QList<QByteArray> words = line.simplified().split(' ');
    const QByteArray& verb = words[0];
    if (verb == "refuse" && words.size() <= 2) {
        const QByteArray code = words.value(1, "500");
        bool number = false;
        code.toInt(&number);
        if (number) {
            refuse(code);
            return "messages are refused with +CMS ERROR: " + code;
        }
    } else if (verb == "accept" && words.size() == 1) {
        m_modem.setSendAnswer(ModemSimulator::sentAnswer);
        return "messages are taken";
    } else if (verb == "silent" && words.size() == 1) {
        m_modem.setSilent(true);
        return "the modem answers nothing";
    } else if (verb == "speak" && words.size() == 1) {
        m_modem.setSilent(false);
        return "the modem answers";
    }
    printUsage();
    return {};
}

void ModemConsole::refuse(const QByteArray& code)
{
    m_modem.setSendAnswer({"+CMS ERROR: " + code});
}

void ModemConsole::printUsage()
{
    print("commands: refuse [CODE] (every message answered +CMS ERROR: CODE, 500 unless given), accept, "
          "silent (no answer to anything), speak; Ctrl-C ends the modem");
}

void ModemConsole::printNew()
{
    if (m_trace) {
        const QList<QByteArray> commands = m_modem.commands();
        for (; m_commandsShown < commands.size(); ++m_commandsShown)
            print("  " + commands[m_commandsShown]);
    }
    const QList<ModemSimulator::Message> messages = m_modem.messages();
    for (; m_messagesShown < messages.size(); ++m_messagesShown) {
        const ModemSimulator::Message& m = messages[m_messagesShown];
        print("message " + QByteArray::number(m_messagesShown + 1) + ' ' + describe(m) + " -> " + m.answer.join(' '));
    }
}

void ModemConsole::print(const QByteArray& line)
{
    if (line.isEmpty())
        return;
    std::fputs(line.constData(), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}
