#include "ProgramLog.h"

#include "LogFolder.h"
#include "RotatingFile.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

std::unique_ptr<RotatingFile> g_file;
QtMessageHandler g_previous = nullptr;

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray line = ProgramLog::formatLine(type, context, message);
    const bool written = g_file && g_file->append(line);
    // The reason a process aborts shows where it died as well.
    if (!written || type == QtFatalMsg || ::isatty(STDERR_FILENO)) {
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
    }
}

} // namespace

namespace ProgramLog {

void install(const QString& programName)
{
    g_file = std::make_unique<RotatingFile>(LogFolder::file(programName + QStringLiteral(".log")));
    QtMessageHandler previous = qInstallMessageHandler(handle);
    if (previous != handle)
        g_previous = previous;
}

void uninstall()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    g_file.reset();
}

QByteArray formatLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const char* category = context.category ? context.category : "default";
    QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8();
    line += ' ' + QByteArray::number(QCoreApplication::applicationPid()) + ' ' + levelName(type) + ' ' + category
        + ": " + message.toUtf8();
    line.replace('\n', "\n    "); // a message of several lines stays one record
    return line + '\n';
}

} // namespace ProgramLog
