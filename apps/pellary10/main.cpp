#include "InstanceLock.h"
#include "Notifier.h"
#include "ProgramCommandLine.h"
#include "ProgramIdentity.h"
#include "ProgramLog.h"
#include "SuiteResources.h"
#include "WidgetNotifier.h"
#include "frmService.h"
#include "modMain.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    const ProgramIdentity identity{QStringLiteral("Pellary10"), QStringLiteral("example.verno.Pellary10")};
    identity.apply();
    ProgramCommandLine commandLine(
        QStringLiteral("SMS server: a tray program that runs the SMS, TCP and file services and shows their queue and log."));
    if (const std::optional<int> end = commandLine.parse(argc, argv))
        return *end;
    ProgramLog::install(identity.applicationName);

    QApplication app(argc, argv);
    QApplication::setWindowIcon(SuiteResources::windowIcon());
    // The window hides in the tray and dialogs come and go: only the tray menu ends it.
    app.setQuitOnLastWindowClosed(false);
    Notifier::install(std::make_shared<WidgetNotifier>(modMain::programTitle()));

    const InstanceLock instance(QStringLiteral("Pellary10"));
    if (!modMain::startUp(instance.anotherRunning()))
        return 0;
    QObject::connect(modMain::serviceWindow(), &frmService::programEnded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    const int result = app.exec();
    modMain::releaseGlobals();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
