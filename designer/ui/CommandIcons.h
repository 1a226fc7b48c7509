#pragma once

#include <QIcon>
#include <QtGlobal>

// The command pictures of the main window, drawn rather than stored: one for each of the
// commands 101-110 and 112-114, found by command number.
class CommandIcons {
public:
    // A null icon for a number without a picture.
    static QIcon icon(qint32 commandId);
};
