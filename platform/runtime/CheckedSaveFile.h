#pragma once

#include <QSaveFile>

// A QSaveFile whose commit fails unless every byte given to it reached the file. Qt 6.4's
// commit does not look at a failed flush of its buffer, and a write the disk cuts short
// answers the part it wrote with no error: either would put a short file in the old one's
// place as saved. This one is always unbuffered and writes what it is given whole or fails
// the save, so a caller may write and look only at commit.
//
// The file a commit replaces is held open across the rename: a big one's blocks are then
// freed on a thread of their own once it is let go, not inside the rename the caller waits
// for.
class CheckedSaveFile : public QSaveFile {
public:
    explicit CheckedSaveFile(const QString& path) : QSaveFile(path) {}

    // Unbuffered whatever the mode asks.
    bool open(OpenMode mode) override;
    // QSaveFile's commit; after a failed write, errorString() still gives its reason.
    bool commit();

    // From this size on, the replaced file is let go on a thread: freeing a smaller one
    // costs less than starting the thread.
    static constexpr qint64 releasedAsideFrom = 1 << 20;

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    QString m_writeFailure;
};
