#pragma once

#include <QString>

// The company's log folder, $XDG_STATE_HOME/Verno (Qt 6.4 knows no state location, so the
// variable is read here, ~/.local/state when unset). No "/" at the end; not created.
namespace LogFolder {

QString path();
// The path of a file in the log folder.
QString file(const QString& name);

} // namespace LogFolder
