#pragma once

#include <QPointer>
#include <QString>
#include <QTextEdit>
#include <QTime>

#include <functional>

// The trace writer: nested blocks of timestamped entries in a text box, coloured by
// block, saved to a file in the log folder on request or when the box is full.
//   entry:       indentation + text + "::>" + time
//   block start: text + ":" as an entry, then three more spaces of indentation
//   block end:   three spaces less, then text + ":::END" as an entry
// The colour rotates through black, brown and teal at every block start and end.
class clsLog {
public:
    // 0x00BBGGRR: black, RGB(128, 64, 0), RGB(0, 128, 128).
    static constexpr qint32 colours[3] = {0, 16512, 8421376};
    // How many characters the box takes before it counts as out of memory.
    static constexpr qsizetype defaultCapacity = 4 * 1024 * 1024;

    using Clock = std::function<QTime()>;

    // Binds the box (not owned) and prepares it: Courier New 10, enabled, visible,
    // read-only, cleared. Nothing more with no box.
    void init(QTextEdit* box);
    // Binds the box; writing goes on after its present text.
    void setLog(QTextEdit* box);
    QTextEdit* getLog() const { return m_box; }

    // False when the entry could not be written; never raises. A full box is saved,
    // cleared and the entry written again, once.
    bool addEntry(const QString& text);
    // Empties box, indentation and write position; the colour stays.
    void clearLog();
    // Writes the box's text to <log folder>/Log<time with "_" for ":">.log, replacing a
    // file of that name. False when that fails; never raises.
    bool saveLog();
    void startEntryBlock(const QString& text);
    // With an empty text only the indentation and the colour change. Does nothing while
    // no block is open.
    void endEntryBlock(const QString& text);

    void setCapacity(qsizetype characters) { m_capacity = characters; }
    // The time of day the entries and the file name show; the system clock by default.
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    QString timeText() const;
    void write(const QString& line); // raises 91 without a box, 7 when the box is full
    void advanceColour() { m_colourIndex = static_cast<qint16>((m_colourIndex + 1) % 3); }

    QPointer<QTextEdit> m_box;
    qint16 m_colourIndex = 0;
    QString m_indentation;
    qint32 m_writePosition = 0;
    qsizetype m_capacity = defaultCapacity;
    Clock m_clock;
};
