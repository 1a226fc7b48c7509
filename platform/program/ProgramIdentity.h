#pragma once

#include "ProgramDesktopEntry.h"

#include <QString>

// Who a program is, for the desktop and the log: the organisation ("Verno"), the
// application name, the suite's version and the desktop file name that lets a shell match
// its windows to its entry.
struct ProgramIdentity {
    QString applicationName;  // "Lumbard10"
    QString desktopFileName;  // "example.verno.Lumbard10", without ".desktop"

    static QString suiteVersion();

    // Sets the application's metadata; works before the application object exists.
    void apply() const
    {
        applyNames();
        ProgramDesktopEntry::setFileName(desktopFileName);
    }
    // The part Qt Core keeps: a terminal program, with no desktop entry, starts without
    // loading Qt Gui.
    void applyNames() const;
};
