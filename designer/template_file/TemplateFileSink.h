#pragma once

#include "CheckedSaveFile.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class XmlTextWriter;

// The file a save writes, taking the text in parts as it is made: each part is written once
// it is big enough, on a thread of the sink's own while the next part is made, and its way
// to the disk is started at once, so the disk works while the rest is made and the final
// sync has little left to wait for. The file replaces the old one only at commit, as
// QSaveFile does, and nothing replaces it when the save stops before. A failure to open or
// write is kept for commit, so that what stops the making of the text is what the caller
// learns first.
class TemplateFileSink {
public:
    explicit TemplateFileSink(const QString& vsPath);
    // A save that stops before commit waits for the part on its way; the file is dropped.
    ~TemplateFileSink();
    TemplateFileSink(const TemplateFileSink&) = delete;
    TemplateFileSink& operator=(const TemplateFileSink&) = delete;

    // Hands what the writer holds over to be written once it is a part's worth; the writer
    // goes on empty.
    void takePart(XmlTextWriter& voOut);
    // Writes the rest and replaces the file: false when the file could not be saved.
    bool commit(XmlTextWriter& voOut);
    QString errorString() const { return m_file.errorString(); }

    // What the writer holds at most between two parts, about.
    static constexpr qsizetype partBytes = 1 << 20;

private:
    // The parts thread's loop: each part handed over is written, and its buffer kept for
    // the writer to fill again.
    void writeParts();
    // Waits until the parts handed over are written and the thread has ended.
    void endParts();
    // Whether the file is open for the parts, opening it the first time; false once the
    // save has failed.
    bool opened();
    void write(QByteArrayView vsBytes);

    // While the parts thread runs, only it touches the file and what is known of it.
    CheckedSaveFile m_file;
    bool m_opened = false;
    bool m_failed = false;
    qint64 m_written = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<QByteArray> m_part; // handed over, not yet written
    QByteArray m_spare;               // written, to be filled again
    bool m_ending = false;
    std::thread m_parts;
};
