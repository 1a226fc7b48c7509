#pragma once

#include <QString>

// A folder that only the current user may enter, for sockets and lock files, and the
// suite's folders of data, settings and logs, which hold customers' numbers, texts and
// secrets.
namespace PrivateFolder {

// Makes the folder (mode 0700) when missing and checks that it is a folder of this user,
// not a link, and closed to others (restricting it when it is not). The folder with "/"
// at the end; empty when it cannot be made safe, the reason in the log.
QString ensure(const QString& folder);

// $XDG_RUNTIME_DIR/Verno/, or without a runtime folder a folder of the temporary folder
// named after the user's id; empty when neither can be made safe.
QString userRuntimeFolder();

// Makes the folder and any missing parents (mode 0700). A folder that already exists is
// restricted only from the suite's own "Verno" folder downwards: the user's folders above
// it (~/.config, say) keep the mode the user gave them, and a link stays a link. True when
// the folder exists afterwards.
bool makePath(const QString& folder);
// Makes the folder that holds the file.
bool makePathFor(const QString& filePath);

// Makes the file (empty, mode 0600) in its folder when it is missing, and restricts it to
// its owner when others may read or write it. True when the file exists afterwards.
bool makePrivateFile(const QString& filePath);
// Restricts an existing file that others may read or write to its owner; a missing one
// stays missing.
void restrictFile(const QString& filePath);

} // namespace PrivateFolder
