#include "AutomationServer.h"
#include "KeepAlive.h"
#include "ProgramCommandLine.h"
#include "ProgramIdentity.h"
#include "ProgramLog.h"
#include "SMSManager.h"
#include "modSender.h"

#include <QCoreApplication>
#include <QEventLoopLocker>

#include <memory>

// The SMS sending service: an automation server of one multi-use class. Started for a
// client with --automation-socket; --register writes its class record; started by hand it
// says how it is used. It ends once no client is connected and the engine no longer holds
// the process (after the tick that follows the last client's start or queueing, unless a
// retry is pending; never while a tick of the running engine sends).
int main(int argc, char** argv)
{
    const ProgramIdentity identity{QStringLiteral("Tessaly10"), QStringLiteral("example.verno.Tessaly10")};
    identity.apply();
    ProgramCommandLine commandLine(QStringLiteral("SMS sending service: the automation server through which clients "
                                                  "queue short messages for the GSM modem."));
    AutomationServer::addCommandLineOptions(commandLine.parser());
    if (const std::optional<int> end = commandLine.parse(argc, argv))
        return *end;
    const QString progId = QString::fromLatin1(SMSManager::progId);
    if (const std::optional<int> end =
            AutomationServer::answerStartedByHand(commandLine.parser(), QStringLiteral("tessaly10"), {progId}))
        return *end;
    ProgramLog::install(identity.applicationName);

    QCoreApplication app(argc, argv);

    ClassRegistry registry;
    registry.add({progId, QString::fromLatin1(SMSManager::classId), Instancing::MultiUse,
                  [] { return std::make_shared<SMSManager>(); }});
    registry.add({QStringLiteral("Tessaly10.ServiceDefines"), QStringLiteral("{062F98DD-2A16-4F78-8CFB-528569F9ABB1}"),
                  Instancing::NotCreatable, {}});

    // The process's keep-alive hold keeps the event loop running; the context object
    // ends the link before the engine, which outlives main, lets go at the process's end.
    QObject link;
    std::unique_ptr<QEventLoopLocker> hold;
    QObject::connect(&KeepAlive::process(), &KeepAlive::held, &link, [&hold] { hold = std::make_unique<QEventLoopLocker>(); });
    QObject::connect(&KeepAlive::process(), &KeepAlive::released, &link, [&hold] { hold.reset(); });

    // The queue is closed before the server lets go of its lock.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &link, [] { modSender::releaseSender(); });
    const std::optional<int> rc = AutomationServer::run(registry, app.arguments());
    hold.reset();
    return rc.value_or(0);
}
