#include "AutomationClient.h"
#include "AutomationServer.h"
#include "Probe.h"

#include <QCoreApplication>

#include <csignal>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ClassRegistry registry;
    registry.add({QStringLiteral("Verno.TestProbe"), QStringLiteral("{6D1C3F0A-2B4E-4C5D-9A8B-1F2E3D4C5B6A}"),
                  Instancing::SingleUse, [] { return std::make_shared<Probe>(); }});
    registry.add({QStringLiteral("Verno.TestSharedProbe"), QStringLiteral("{7E2D4A1B-3C5F-4D6E-8B9C-2A3F4E5D6C7B}"),
                  Instancing::MultiUse, [] { return std::make_shared<Probe>(); }});
    registry.add({QStringLiteral("Verno.TestDefines"), QStringLiteral("{8F3E5B2C-4D6A-4E7F-9CAD-3B4A5F6E7D8C}"),
                  Instancing::NotCreatable, {}});

    const QStringList args = app.arguments();
    // Plays a server whose every peer is another user.
    if (args.contains(QStringLiteral("--foreign-peers")))
        return AutomationServer::runSocket(registry, [](qintptr) { return std::optional<uid_t>(::geteuid() + 1); });
    // Plays a client that dies holding an object.
    if (args.contains(QStringLiteral("--client-and-die"))) {
        auto probe = AutomationClient::create(QStringLiteral("Verno.TestSharedProbe"));
        probe->call(QStringLiteral("Add"), {Variant(1)});
        ::kill(::getpid(), SIGKILL);
    }
    if (const std::optional<int> rc = AutomationServer::run(registry, args))
        return *rc;
    return 2;
}
