#pragma once

#include <QString>
#include <QtGlobal>

// The one message handler of a program: every qDebug/qInfo/qWarning/qCritical/qFatal of
// the process goes, one line each, to "<program>.log" in the log folder (capped and
// rotated) and also to stderr when stderr is a terminal, when the file cannot be written,
// and for a fatal message.
namespace ProgramLog {

// Installs the handler for the program's log file; the previous handler comes back on
// uninstall (tests).
void install(const QString& programName);
void uninstall();

// The line written for one message: time, process id, level, category, text.
QByteArray formatLine(QtMsgType type, const QMessageLogContext& context, const QString& message);

} // namespace ProgramLog
