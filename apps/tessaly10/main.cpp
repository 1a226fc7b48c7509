#include "AutomationServer.h"
#include "KeepAlive.h"
#include "SMSManager.h"
#include "modSender.h"

#include <QCoreApplication>
#include <QEventLoopLocker>

#include <memory>

// The SMS sending service: an automation server of one multi-use class. Started for a
// client with --automation-socket; --register writes its class record. It ends once no
// client is connected and the engine no longer holds the process (after the tick that
// follows the last client's start or queueing, unless a retry is pending).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    ClassRegistry registry;
    registry.add({QString::fromLatin1(SMSManager::progId), QString::fromLatin1(SMSManager::classId),
                  Instancing::MultiUse, [] { return std::make_shared<SMSManager>(); }});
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
