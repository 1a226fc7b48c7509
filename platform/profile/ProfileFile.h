#pragma once

#include <QString>

// Profile-string reading and writing over one INI file, with the semantics of the Win32
// private-profile functions: sections and keys compare without letter case and without
// their surrounding blanks (as given and as in the file), values are trimmed and lose one
// pair of enclosing quotes, a read fills a buffer of a given size. A write keeps the bytes
// of every line it does not touch (a byte-order mark too) and replaces the file
// atomically, readable by its owner only (0600). Files are UTF-8.
class ProfileFile {
public:
    static constexpr int defaultBufferSize = 512;

    explicit ProfileFile(QString path);

    const QString& path() const { return m_path; }

    // The key's value, or the default (trailing blanks removed) when the file, the section
    // or the key is missing; at most bufferSize - 1 characters, as the buffer holds them.
    QString readString(const QString& section, const QString& key, const QString& defaultValue,
                       int bufferSize = defaultBufferSize) const;

    // Writes key=value, creating the file and the section when missing. False when the
    // file cannot be read or written (its folder missing, a pipe in its place, say) or when a name or the value holds a
    // line break, or a name a character that would change the file's structure.
    bool writeString(const QString& section, const QString& key, const QString& value) const;

private:
    QString m_path;
};
