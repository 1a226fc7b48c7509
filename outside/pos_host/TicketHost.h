#pragma once

#include "HostDataField.h"
#include "HostTexts.h"
#include "StartedServer.h"
#include "TicketHostOptions.h"
#include "TicketHostPaths.h"

#include <QList>
#include <QString>
#include <QTextStream>

#include <memory>
#include <optional>

class RaisedError;
class RemoteObject;

// The point-of-sale side of the ticket designer: it opens one design job in the real
// designer process over automation, as a host does, and waits until the user has closed
// the designer. Every step that fails ends the run with that step's exit code; the
// designer's errors are told with their number, source and description.
class TicketHost {
public:
    enum Exit : int {
        Done = 0,               // the designer was closed (saved or not)
        Usage = 2,              // the command line
        TemplateMissing = 3,    // the template (or the sample) is not there
        FieldsFileBad = 4,      // the data-fields file cannot be read or breaks its form
        DesignerUnavailable = 5,// the designer cannot be registered or started
        TextsRefused = 6,       // the language texts cannot be read, or the job refused them
        InitRefused = 7,        // init: the designer refused the template
        MandatoryFieldRefused = 8,
        DataFieldRefused = 9,
        DesignRefused = 10,
        DesignerEnded = 11,     // the designer process crashed, or ended with a failure
    };

    TicketHost(TicketHostPaths paths, QTextStream& out, QTextStream& err);

    // A designer started ahead is the one the run designs in; without one the run registers
    // the designer when needed and starts it.
    int run(const TicketHostOptions& options, std::optional<StartedServer> designer = std::nullopt);

    // Starts a registered designer at once: its start, the longest step of a run, then goes
    // on while this process gets ready. Takes the one the program's starter started instead,
    // when it is the registered one. Nothing when none is registered. This process is made
    // the designer's reaper first, as a run needs.
    static std::optional<StartedServer> startDesignerAhead();

    // The exit codes as the help shows them.
    static QString exitCodesHelp();

private:
    struct Request {
        bool isNew = false;
        QString templatePath;
        QString localCopyPath;
        QList<HostDataField> fields;
        HostTexts texts;
    };

    // The run's request from its options; an exit code when a file is missing or broken.
    std::optional<int> prepare(const TicketHostOptions& options, Request& request);
    // The user's copy of the sample template of that name, made from the shipped one when there
    // is none.
    QString sampleCopy(const QString& name);
    bool ensureRegistered();
    int design(const Request& request, std::optional<StartedServer> startedAhead);
    int failed(int exitCode, const QString& what, const RaisedError& error);

    TicketHostPaths m_paths;
    QTextStream& m_out;
    QTextStream& m_err;
};
