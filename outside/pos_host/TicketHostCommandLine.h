#pragma once

#include "TicketHostOptions.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The command line of the host stand-in:
//   ticket-host [--new] TEMPLATE.tpl [--fields FIELDS.json] [--local-copy PATH] [--language pt|en]
//   ticket-host --sample [--local-copy PATH] [--language pt|en]
class TicketHostCommandLine {
public:
    enum class Outcome { Run, Help, Version, Usage };

    TicketHostCommandLine();

    Outcome parse(const QStringList& arguments);
    const TicketHostOptions& options() const { return m_options; }
    // The usage, the options and what each exit code means.
    QString helpText() const;
    // Why a command line was refused.
    const QString& errorText() const { return m_error; }

private:
    Outcome refuse(const QString& why);

    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_sample;
    QCommandLineOption m_new;
    QCommandLineOption m_fields;
    QCommandLineOption m_localCopy;
    QCommandLineOption m_language;
    TicketHostOptions m_options;
    QString m_error;
};
