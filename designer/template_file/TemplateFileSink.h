#pragma once

#include "CheckedSaveFile.h"

#include <QString>

class XmlTextWriter;

// The file a save writes, taking the text in parts as it is made: each part is written once
// it is big enough and its way to the disk is started at once, so the disk works while the
// rest is made and the final sync has little left to wait for. The file replaces the old
// one only at commit, as QSaveFile does, and nothing replaces it when the save stops
// before. A failure to open or write is kept for commit, so that what stops the making of
// the text is what the caller learns first.
class TemplateFileSink {
public:
    explicit TemplateFileSink(const QString& vsPath);

    // Writes what the writer holds once it is a part's worth and empties the writer.
    void takePart(XmlTextWriter& voOut);
    // Writes the rest and replaces the file: false when the file could not be saved.
    bool commit(XmlTextWriter& voOut);
    QString errorString() const { return m_file.errorString(); }

    // What the writer holds at most between two parts, about.
    static constexpr qsizetype partBytes = 1 << 20;

private:
    void write(QByteArrayView vsBytes);

    CheckedSaveFile m_file;
    bool m_opened = false;
    bool m_failed = false;
    qint64 m_written = 0;
};
