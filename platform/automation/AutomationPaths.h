#pragma once

#include <QString>

// Where the automation layer keeps its files: class records under the per-user data
// folder, sockets and lock files in a folder of the runtime directory that only the user
// may enter.
namespace AutomationPaths {

// $XDG_DATA_HOME/Verno/automation/, "/" at the end; not created.
QString recordFolder();

// $XDG_RUNTIME_DIR/Verno/, "/" at the end, made mode 0700 when missing. Empty when it
// cannot be made safe (not a folder, a link, another user's); the reason goes to the log.
QString runtimeFolder();

// The socket of the multi-use server of an executable, named after its file name, inside
// runtimeFolder(); empty when that folder is unusable. Its lock file beside it is the
// program's InstanceLock.
QString socketPath(const QString& executable);

} // namespace AutomationPaths
