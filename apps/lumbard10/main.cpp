#include "AutomationServer.h"
#include "DesignerForms.h"
#include "FirstWindowStamp.h"
#include "FontConfigWarmUp.h"
#include "HeapPrefault.h"
#include "LibraryPrefault.h"
#include "Notifier.h"
#include "ProgramCommandLine.h"
#include "ProgramHeap.h"
#include "ProgramIdentity.h"
#include "ProgramLog.h"
#include "SuiteResources.h"
#include "TemplatePrintEngine.h"
#include "UtilityGlobal.h"
#include "WidgetNotifier.h"
#include "WindowFonts.h"
#include "clsDesignJobExternal.h"
#include "frmMDI.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImageReader>
#include <QThreadPool>

#include <memory>
#include <optional>

// The ticket designer: an automation server of one single-use class, so every design job a
// host creates runs in a process of its own (--automation). --register writes the class
// record. Started by hand it says how it is used. A served process ends once its host has
// let go and no designer window is open.
int main(int argc, char** argv)
{
    ProgramHeap::keepFreedMemory();
    // Faulted in from the start, while the libraries' own start goes on.
    HeapPrefault heapPrefault(HeapPrefault::windowStart);
    // The toolkit's code the first window runs, mapped in on a thread of its own likewise.
    LibraryPrefault libraryPrefault({"libQt6Widgets.so", "libQt6Gui.so"});
    const ProgramIdentity identity{QStringLiteral("Lumbard10"), QStringLiteral("example.verno.Lumbard10")};
    identity.apply();
    ProgramCommandLine commandLine(QStringLiteral("Ticket designer: the automation server a point-of-sale host drives "
                                                  "to let a user lay out ticket templates."));
    AutomationServer::addCommandLineOptions(commandLine.parser());
    if (const std::optional<int> end = commandLine.parse(argc, argv))
        return *end;
    const QString progId = QString::fromLatin1(clsDesignJobExternal::progId);
    if (const std::optional<int> end =
            AutomationServer::answerStartedByHand(commandLine.parser(), QStringLiteral("lumbard10"), {progId}))
        return *end;
    ProgramLog::install(identity.applicationName);

    const bool registering = commandLine.parser().isSet(QStringLiteral("register"));
    // The window's first text waits for the font configuration: it is read while the
    // application object is made.
    std::optional<FontConfigWarmUp> fontConfig;
    if (!registering)
        fontConfig.emplace();
    // Registration needs no display.
    std::unique_ptr<QCoreApplication> app = registering ? std::make_unique<QCoreApplication>(argc, argv)
                                                        : std::make_unique<QApplication>(argc, argv);

    if (!registering) {
        FirstWindowStamp::installIfAsked();
        QApplication::setWindowIcon(SuiteResources::windowIcon());
        Notifier::install(std::make_shared<WidgetNotifier>());
        frmMDI::installAsDesignerMainWindow(DesignerForms::standard());
        TemplatePrintEngine::install();
        // The trace log is saved there; a save into a missing folder fails.
        bool made = false;
        UtilityGlobal::instance().ensureFolder(UtilityGlobal::instance().getLogFolder(), made);
        // Qt's raster engine splits every fill taller than about a hundred lines over the global
        // thread pool, which starts a thread per core for the first window's first paint: those
        // starts cost that paint more than splitting the fills of a designer's window gains.
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        // The host's calls measure text: they are answered once the configuration is read, while
        // its thread goes on with the template's, the panes' and the window's families. Beside
        // it a PNG file is read, whose first read makes Qt load every image format plugin, so
        // the window's standard icons find them loaded.
        fontConfig->lookUp(WindowFonts::firstWindow() << QApplication::font().family(),
                           [] { QImageReader(QStringLiteral(":/about_stub/resources/Verno16.png")).canRead(); });
    }

    ClassRegistry registry;
    registry.add({progId, QString::fromLatin1(clsDesignJobExternal::classId), Instancing::SingleUse,
                  [] { return std::make_shared<clsDesignJobExternal>(); }});

    const int end = AutomationServer::run(registry, app->arguments()).value_or(0);
    // The font thread is done before the application object goes.
    fontConfig.reset();
    return end;
}
