#include "InstanceLock.h"
#include "Notifier.h"
#include "frmService.h"
#include "modMain.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Pellary10"));
    // The window hides in the tray and dialogs come and go: only the tray menu ends it.
    app.setQuitOnLastWindowClosed(false);
    Notifier::install(std::make_shared<WidgetNotifier>());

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
