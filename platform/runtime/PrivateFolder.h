#pragma once

#include <QString>

// A folder that only the current user may enter, for sockets and lock files.
namespace PrivateFolder {

// Makes the folder (mode 0700) when missing and checks that it is a folder of this user,
// not a link, and closed to others (restricting it when it is not). The folder with "/"
// at the end; empty when it cannot be made safe, the reason in the log.
QString ensure(const QString& folder);

// $XDG_RUNTIME_DIR/Verno/, or without a runtime folder a folder of the temporary folder
// named after the user's id; empty when neither can be made safe.
QString userRuntimeFolder();

} // namespace PrivateFolder
