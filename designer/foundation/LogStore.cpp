#include "LogStore.h"

namespace {
// Characters of a block of entry texts: some hundreds of entries, in a block the allocator
// keeps for the next (a larger one is mapped and unmapped afresh each time).
constexpr qsizetype blockCharacters = 16 * 1024;
QLatin1String latin1(std::string_view text)
{
    return QLatin1String(text.data(), qsizetype(text.size()));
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
    text += latin1(LogStore::endingTexts[static_cast<int>(entry.ending)]);
    text += latin1(LogStore::arrowText);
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
    return frameLengthOf(entry) + entry.text.size();
}

void LogStore::newBlock(qsizetype n)
{
    const qsizetype size = std::max(n, blockCharacters);
    m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(static_cast<size_t>(size)));
    m_next = m_blocks.back().get();
    m_blockFree = size;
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
