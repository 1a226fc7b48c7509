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
#include "clsMultiLanguageSupportExternal.h"
#include "frmMDI.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImageReader>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The ticket designer: an automation server of a single-use class, so every design job a
// host creates runs in a process of its own (--automation), and of the multi-use language
// table, whose objects one windowless process serves to every client (--automation-socket).
// --register writes both class records. Started by hand it says how it is used. A served
// process ends once its hosts have let go and no designer window is open.
int main(int argc, char** argv)
{
    ProgramHeap::keepFreedMemory();
    // Only the design job's pipe opens windows: registering and the socket need no display,
    // nor any of the window's start.
    const bool windowed = AutomationServer::mode(argc, argv) == AutomationServer::Mode::Pipe;
    std::optional<HeapPrefault> heapPrefault;
    std::optional<LibraryPrefault> libraryPrefault;
    if (windowed) {
        // Faulted in from the start, while the libraries' own start goes on.
        heapPrefault.emplace(HeapPrefault::windowStart);
        // The toolkit's code the first window runs, mapped in on a thread of its own likewise.
        libraryPrefault.emplace(std::vector<std::string>{"libQt6Widgets.so", "libQt6Gui.so"});
    }
    const ProgramIdentity identity{QStringLiteral("Lumbard10"), QStringLiteral("example.verno.Lumbard10")};
    identity.apply();
    ProgramCommandLine commandLine(QStringLiteral("Ticket designer: the automation server a point-of-sale host drives "
                                                  "to let a user lay out ticket templates."));
    AutomationServer::addCommandLineOptions(commandLine.parser());
    if (const std::optional<int> end = commandLine.parse(argc, argv))
        return *end;
    const QString progId = QString::fromLatin1(clsDesignJobExternal::progId);
    const QString languageProgId = QString::fromLatin1(clsMultiLanguageSupportExternal::progId);
    if (const std::optional<int> end = AutomationServer::answerStartedByHand(
            commandLine.parser(), QStringLiteral("lumbard10"), {progId, languageProgId}))
        return *end;
    ProgramLog::install(identity.applicationName);

    // The window's first text waits for the font configuration: it is read while the
    // application object is made.
    std::optional<FontConfigWarmUp> fontConfig;
    if (windowed)
        fontConfig.emplace();
    std::unique_ptr<QCoreApplication> app =
        windowed ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);

    if (windowed) {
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
    registry.add({languageProgId, QString::fromLatin1(clsMultiLanguageSupportExternal::classId), Instancing::MultiUse,
                  [] { return std::make_shared<clsMultiLanguageSupportExternal>(); }});

    const int end = AutomationServer::run(registry, app->arguments()).value_or(0);
    // The font thread is done before the application object goes.
    fontConfig.reset();
    return end;
}
