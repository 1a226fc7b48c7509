#pragma once

#include "LogStore.h"

#include <QString>
#include <QTime>

#include <functional>

// The trace writer: nested blocks of timestamped entries in a log store, coloured by
// block, saved to a file in the log folder on request or when the store is full.
//   entry:       indentation + text + "::>" + time
//   block start: text + ":" as an entry, then three more spaces of indentation
//   block end:   three spaces less, then text + ":::END" as an entry
// The colour rotates through black, brown and teal at every block start and end. The
// store (not owned) is what a view renders.
class clsLog {
public:
    // 0x00BBGGRR: black, RGB(128, 64, 0), RGB(0, 128, 128).
    static constexpr qint32 colours[3] = {0, 16512, 8421376};
    // How many characters the store takes before it counts as out of memory.
    static constexpr qsizetype defaultCapacity = 4 * 1024 * 1024;

    using Clock = std::function<QTime()>;

    // Binds the store and empties it. Nothing more with no store.
    void init(LogStore* store);
    // Binds the store; writing goes on after its present text.
    void setLog(LogStore* store);
    LogStore* getLog() const { return m_store; }

    // False when the entry could not be written; never raises. A full store is saved,
    // cleared and the entry written again, once.
    bool addEntry(const QString& text);
    // The same for a text built in Latin-1, which needs no conversion beforehand.
    bool addEntry(QLatin1StringView text);
    // Empties store and indentation; the colour stays.
    void clearLog();
    // Writes the store's text to <log folder>/Log<time with "_" for ":">.log, replacing a
    // file of that name. False when that fails, the folder missing among it; never raises
    // and never makes a folder. Only the newest keptSavedLogs such files stay: a designer
    // left running would otherwise fill the disk, one full store after another.
    bool saveLog();
    static constexpr int keptSavedLogs = 8;
    void startEntryBlock(const QString& text);
    // With an empty text only the indentation and the colour change. Does nothing while
    // no block is open.
    void endEntryBlock(const QString& text);

    void setCapacity(qsizetype characters) { m_capacity = characters; }
    // The time of day the entries and the file name show; the system clock by default.
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    QTime now() const;
    // The text is a QStringView or a QLatin1StringView.
    template <typename Text>
    bool add(Text text, LogStore::Ending ending);
    static void dropOldSavedLogs(const QString& folder);
    void advanceColour() { m_colourIndex = static_cast<qint16>((m_colourIndex + 1) % 3); }

    LogStore* m_store = nullptr;
    qint16 m_colourIndex = 0;
    qint32 m_indentation = 0;
    qsizetype m_capacity = defaultCapacity;
    Clock m_clock;
};
