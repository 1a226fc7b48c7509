#pragma once

#include <QString>
#include <QStringList>

// The recently used files, most recent first, with their menu captions. Positions count
// from 1; a position outside 1..MaxFileCount raises 9 (subscript out of range). Nothing
// of the list is stored.
class clsMRUFileList {
public:
    qint32 getMaxFileCount() const { return static_cast<qint32>(m_entries.size()); }
    // Keeps the entries that fit; a count above the new capacity is cut down to it, so the
    // used positions always lie inside the list. A negative capacity raises 5.
    void setMaxFileCount(qint32 lMax);
    qint32 getFileCount() const { return m_fileCount; }

    QString file(qint32 iIndex) const;
    // Whether the position holds a path; the disk is not consulted.
    bool FileExists(qint32 iIndex) const;
    // "&<n>)  " and the path, a path longer than 32 characters shortened to "..." and its
    // last folders and name.
    QString MenuCaption(qint32 iIndex) const;

    // Puts an existing file at the top; a path already listed (in any letter case) moves up
    // with the new spelling, a new one pushes the last out of a full list. A name that is
    // not an existing file changes nothing.
    void AddFile(const QString& sfileName);

private:
    qint32 checked(qint32 iIndex, const char* member) const;

    QStringList m_entries; // position n at index n - 1
    qint32 m_fileCount = 0;
};
