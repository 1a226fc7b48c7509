#include "ProgramIdentity.h"
#include "TicketHost.h"
#include "TicketHostCommandLine.h"
#include "TicketHostPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <optional>

// The host stand-in: opens the ticket designer on a template as a point-of-sale host does.
// Installed as a helper: ticket-host, the program a user starts, runs it.
int main(int argc, char** argv)
{
    // A terminal program: no desktop entry to match.
    const ProgramIdentity identity{QStringLiteral("ticket-host"), QString()};
    identity.applyNames();
    // The designer's start is the longest step of a run: a registered designer is started
    // first (by the starter, when it ran this), and loads while this process makes its
    // application object and reads its files.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    TicketHostCommandLine commandLine;
    const TicketHostCommandLine::Outcome outcome = commandLine.parse(arguments);
    std::optional<StartedServer> designer;
    if (outcome == TicketHostCommandLine::Outcome::Run)
        designer = TicketHost::startDesignerAhead();

    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (outcome) {
    case TicketHostCommandLine::Outcome::Help:
        out << commandLine.helpText();
        return 0;
    case TicketHostCommandLine::Outcome::Version:
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    case TicketHostCommandLine::Outcome::Usage:
        err << "ticket-host: " << commandLine.errorText() << "\n\n" << commandLine.helpText();
        return TicketHost::Usage;
    case TicketHostCommandLine::Outcome::Run:
        break;
    }

    TicketHostPaths paths = TicketHostPaths::installed(
        QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TICKET_HOST_PROGRAM_FOLDER))));
    paths.designerCandidates << QStringLiteral(TICKET_HOST_BUILD_DESIGNER);
    paths.dataFolders << QStringLiteral(TICKET_HOST_BUILD_DATA);
    TicketHost host(paths, out, err);
    return host.run(commandLine.options(), std::move(designer));
}
