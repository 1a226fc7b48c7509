#include "LogStore.h"

#include <algorithm>

namespace {
// Characters of a block of entry texts: a few thousand entries.
constexpr qsizetype blockCharacters = 64 * 1024;
const QString arrow = QStringLiteral("::>");

QLatin1String endingText(LogStore::Ending ending)
{
    switch (ending) {
    case LogStore::Ending::BlockStart: return QLatin1String(":");
    case LogStore::Ending::BlockEnd: return QLatin1String(":::END");
    case LogStore::Ending::None: break;
    }
    return QLatin1String("");
}

// "HH:mm:ss" for a valid time, nothing otherwise: the length is known without formatting.
qsizetype timeLength(const QTime& time)
{
    return time.isValid() ? 8 : 0;
}

void appendTime(QString& line, const QTime& time)
{
    if (!time.isValid())
        return;
    const int parts[3] = {time.hour(), time.minute(), time.second()};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            line += QLatin1Char(':');
        line += QLatin1Char(char('0' + parts[i] / 10));
        line += QLatin1Char(char('0' + parts[i] % 10));
    }
}

void appendLine(QString& text, const LogStore::Entry& entry)
{
    text.resize(text.size() + entry.indentation, QLatin1Char(' '));
    text += entry.text;
    text += endingText(entry.ending);
    text += arrow;
    appendTime(text, entry.time);
    text += QLatin1Char('\n');
}
}

QString LogStore::lineOf(const Entry& entry)
{
    QString line;
    line.reserve(lengthOf(entry));
    appendLine(line, entry);
    return line;
}

qsizetype LogStore::lengthOf(const Entry& entry)
{
    return entry.indentation + entry.text.size() + endingText(entry.ending).size() + arrow.size() +
           timeLength(entry.time) + 1;
}

char16_t* LogStore::charactersFor(qsizetype n)
{
    if (n > m_blockFree) {
        const qsizetype size = std::max(n, blockCharacters);
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(static_cast<size_t>(size)));
        m_next = m_blocks.back().get();
        m_blockFree = size;
    }
    char16_t* room = m_next;
    m_next += n;
    m_blockFree -= n;
    return room;
}

void LogStore::append(const Entry& entry)
{
    Entry kept = entry;
    char16_t* text = charactersFor(entry.text.size());
    std::copy(entry.text.utf16(), entry.text.utf16() + entry.text.size(), text);
    kept.text = QStringView(text, entry.text.size());
    appended(kept);
}

void LogStore::append(const Entry& entry, QLatin1StringView text)
{
    Entry kept = entry;
    char16_t* characters = charactersFor(text.size());
    std::transform(text.begin(), text.end(), characters, [](char c) { return char16_t(static_cast<unsigned char>(c)); });
    kept.text = QStringView(characters, text.size());
    appended(kept);
}

void LogStore::appended(const Entry& entry)
{
    m_length += lengthOf(entry);
    m_entries.push_back(entry);
    if (m_view)
        m_view->storeChanged();
}

void LogStore::clear()
{
    m_entries.clear();
    m_blocks.clear();
    m_blockFree = 0;
    m_next = nullptr;
    m_length = 0;
    ++m_clears;
    if (m_view)
        m_view->storeChanged();
}

LogStore::~LogStore()
{
    if (m_view)
        m_view->storeGone();
}

QString LogStore::toPlainText() const
{
    QString text;
    text.reserve(m_length);
    for (const Entry& e : m_entries)
        appendLine(text, e);
    return text;
}

QByteArray LogStore::toUtf8() const
{
    return toPlainText().toUtf8();
}
