#pragma once

#include <QByteArray>
#include <QList>

// Reads a modem's answer to one command from its bytes as they arrive, in pieces of any
// size: the information lines, then the final result (OK, ERROR, +CME ERROR: n,
// +CMS ERROR: n) or, for a command that waits for text, the "> " prompt. The command's own
// echo and blank lines are skipped. Any bytes are safe to feed: a line longer than
// maxLineBytes is dropped, and no more than maxLines information lines are kept.
class AtReplyReader {
public:
    static constexpr qsizetype maxLineBytes = 1024;
    static constexpr qsizetype maxLines = 64;

    enum class End { Pending, Ok, Error, Prompt };

    explicit AtReplyReader(QByteArray echo = {}, bool untilPrompt = false);

    // Takes the bytes; what follows a final result or the prompt is left unread.
    End feed(const QByteArray& bytes);

    End end() const { return m_end; }
    bool done() const { return m_end != End::Pending; }
    // The GsmError code of an error result; 0 otherwise.
    qint32 code() const { return m_code; }
    const QList<QByteArray>& lines() const { return m_lines; }

private:
    void takeLine(const QByteArray& line);

    QByteArray m_echo;
    bool m_untilPrompt;
    bool m_overlong = false; // the line being read is past maxLineBytes
    QByteArray m_partial;
    QList<QByteArray> m_lines;
    End m_end = End::Pending;
    qint32 m_code = 0;
};
