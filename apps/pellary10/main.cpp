#include "Notifier.h"
#include "WidgetNotifier.h"
#include "frmService.h"
#include "modMain.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Pellary10"));
    // The window hides in the tray and dialogs come and go: only the tray menu ends it.
    app.setQuitOnLastWindowClosed(false);
    Notifier::install(std::make_shared<WidgetNotifier>());

    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    QLockFile instance(runtime + QStringLiteral("/Pellary10.lock"));
    instance.setStaleLockTime(0);
    if (!modMain::startUp(!instance.tryLock(0)))
        return 0;
    QObject::connect(modMain::serviceWindow(), &frmService::programEnded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    const int result = app.exec();
    modMain::releaseGlobals();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
