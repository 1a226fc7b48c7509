#include "AtReplyReader.h"

#include "GsmError.h"

namespace {
qint32 errorNumber(const QByteArray& line, qint32 (*map)(int))
{
    bool ok = false;
    const int n = line.mid(line.indexOf(':') + 1).trimmed().toInt(&ok);
    return ok ? map(n) : GsmError::UnknownCode;
}
} // namespace

AtReplyReader::AtReplyReader(QByteArray echo, bool untilPrompt) : m_echo(std::move(echo)), m_untilPrompt(untilPrompt) {}

AtReplyReader::End AtReplyReader::feed(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (done())
            break;
        if (c == '\n' || c == '\r') {
            if (!std::exchange(m_overlong, false))
                takeLine(m_partial.trimmed());
            m_partial.clear();
            continue;
        }
        if (m_overlong)
            continue;
        if (m_partial.size() >= maxLineBytes) {
            m_overlong = true;
            m_partial.clear();
            continue;
        }
        m_partial += c;
        // The prompt has no line end after it.
        if (m_untilPrompt && m_partial.size() <= 4 && m_partial.trimmed() == ">") {
            m_partial.clear();
            m_end = End::Prompt;
        }
    }
    return m_end;
}

void AtReplyReader::takeLine(const QByteArray& line)
{
    if (line.isEmpty() || line == m_echo)
        return;
    if (line == "OK") {
        m_end = End::Ok;
        return;
    }
    if (line == "ERROR") {
        m_end = End::Error;
        m_code = GsmError::Fail;
        return;
    }
    if (line.startsWith("+CME ERROR:") || line.startsWith("+CMS ERROR:")) {
        m_end = End::Error;
        m_code = line.startsWith("+CME") ? errorNumber(line, GsmError::fromCme) : errorNumber(line, GsmError::fromCms);
        return;
    }
    if (m_untilPrompt && line.startsWith('>')) {
        m_end = End::Prompt;
        return;
    }
    if (m_lines.size() < maxLines)
        m_lines.append(line);
}
