#pragma once

#include <QFile>
#include <QString>

// Files of the suite's own folders, where a user may have put a pipe or a device instead:
// opening or reading a pipe waits for its other end, so anything but a plain file is
// refused at once, never waited on.
namespace PlainFile {

// True for a plain file (a link to one included) or nothing at the path; false for a pipe,
// a device, a folder.
bool isPlainOrMissing(const QString& path);

// Opens the plain file at the path for reading, without waiting. False, the file left
// closed, when it cannot be opened or is no plain file.
bool openForReading(QFile& file, const QString& path);

// Opens the file at the path for appending, made (mode 0666 less the umask) when missing,
// without waiting. False, the file left closed, when it cannot be opened or is no plain file.
bool openForAppending(QFile& file, const QString& path);

} // namespace PlainFile
