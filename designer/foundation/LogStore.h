#pragma once

#include <QString>
#include <QTime>

#include <algorithm>
#include <deque>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

// The text of a trace log, kept as its entries (indentation, text, colour, time of day)
// and turned into lines only when a view shows it or a file is written. Writing an entry
// costs no formatting and no allocation of its own (the texts are copied into blocks of
// the store), so tracing stays cheap on every layout step.
class LogStore {
public:
    // What follows the text of a block's first and last entries. Kept apart, the text of
    // those entries is the block's own (mostly a literal), so they cost no allocation.
    enum class Ending : quint8 { None, BlockStart, BlockEnd };
    // What frames an entry's text in its line: the ending (by Ending), the arrow, the time
    // ("HH:mm:ss", when valid) and a line feed.
    static constexpr std::string_view endingTexts[] = {"", ":", ":::END"};
    static constexpr std::string_view arrowText = "::>";
    struct Entry {
        // In the store's own characters once appended.
        QStringView text;
        QTime time;
        qint32 colour = 0; // 0x00BBGGRR
        qint32 indentation = 0;
        Ending ending = Ending::None;
    };

    // An entry's line: indentation + text + ending (":" or ":::END") + "::>" + time + line
    // feed.
    static QString lineOf(const Entry& entry);
    static qsizetype lengthOf(const Entry& entry);

    // Appends the entry (its text left empty) with a copy of the text, a QStringView or a
    // QLatin1StringView, unless the store would then hold more than vlCapacity characters:
    // false then, with nothing appended.
    template <typename Text>
    bool append(const Entry& entry, Text text, qsizetype vlCapacity);
    void clear();
    qsizetype entryCount() const { return static_cast<qsizetype>(m_entries.size()); }
    const Entry& entry(qsizetype n) const { return m_entries[static_cast<size_t>(n)]; }
    // Characters of the whole text, line feeds included.
    qsizetype length() const { return m_length; }
    QString toPlainText() const;
    QByteArray toUtf8() const;

    // How many times the store was emptied: a view that saw fewer must start again.
    quint64 clears() const { return m_clears; }

    // The one view that follows the store (not owned): told after every change, and when
    // the store goes.
    class View {
    public:
        virtual void storeChanged() = 0;
        virtual void storeGone() = 0;

    protected:
        ~View() = default;
    };
    void setView(View* view) { m_view = view; }

    LogStore() = default;
    ~LogStore();
    LogStore(const LogStore&) = delete;
    LogStore& operator=(const LogStore&) = delete;

private:
    // The characters of an entry's line but its text's.
    static qsizetype frameLengthOf(const Entry& entry)
    {
        return entry.indentation + qsizetype(endingTexts[static_cast<int>(entry.ending)].size()) +
               qsizetype(arrowText.size()) + (entry.time.isValid() ? 8 : 0) + 1;
    }
    // Room for n characters, which stay where they are until the store is cleared.
    char16_t* charactersFor(qsizetype n)
    {
        if (n > m_blockFree)
            newBlock(n);
        char16_t* room = m_next;
        m_next += n;
        m_blockFree -= n;
        return room;
    }
    void newBlock(qsizetype n);

    // In blocks: a log that grows to its cap never copies the entries it holds.
    std::deque<Entry> m_entries;
    // The entries' texts, back to back.
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    qsizetype m_blockFree = 0;
    char16_t* m_next = nullptr;
    qsizetype m_length = 0;
    quint64 m_clears = 0;
    View* m_view = nullptr;
};

template <typename Text>
bool LogStore::append(const Entry& entry, Text text, qsizetype vlCapacity)
{
    const qsizetype length = frameLengthOf(entry) + text.size();
    if (m_length + length > vlCapacity)
        return false;
    char16_t* characters = charactersFor(text.size());
    if constexpr (std::is_same_v<Text, QLatin1StringView>)
        std::transform(text.begin(), text.end(), characters, [](char c) { return char16_t(static_cast<unsigned char>(c)); });
    else
        std::copy(text.utf16(), text.utf16() + text.size(), characters);
    Entry& kept = m_entries.emplace_back(entry);
    kept.text = QStringView(characters, text.size());
    m_length += length;
    if (m_view)
        m_view->storeChanged();
    return true;
}
