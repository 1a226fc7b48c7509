#pragma once

class QString;

// The desktop file name Qt Gui hands the shell, apart from the rest of a program's
// identity so that a program without windows need not load Qt Gui for it.
class ProgramDesktopEntry {
public:
    // "example.verno.Lumbard10", without ".desktop"; works before the application object exists.
    static void setFileName(const QString& name);
};
