#pragma once

#include <QString>

// The tool's start: it registers the tool with the point-of-sale framework, starts the
// framework and runs the recovery.
namespace modMain {

enum class Outcome {
    Run,   // the transfer window is open: stay in the message loop
    End,   // nothing is left: end normally
    Abort, // an error ended the tool
};

struct StartInfo {
    QString commandLine;     // the arguments, without the program's own path
    bool previousInstance = false;
    QString executablePath;  // absolute path of the tool's executable
};

Outcome Main(const StartInfo& start);

// The text of the box that an error caught after the start's trap is armed shows: the
// number, the description, and the step of Main that failed.
QString errorReport(qint32 number, const QString& description, int step);

// Tears the framework down in its fixed order; a failure stops it and passes on.
void shutdownFramework();
// Whether offline work may go on; tells the user when not.
bool canWorkOffline();

} // namespace modMain
