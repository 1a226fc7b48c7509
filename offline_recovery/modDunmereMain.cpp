#include "modDunmereMain.h"

#include "DataManager.h"
#include "Encrypter.h"
#include "ErrorHandling.h"
#include "FrameworkTexts.h"
#include "LogCategories.h"
#include "Notifier.h"
#include "PosFramework.h"
#include "RaisedError.h"
#include "StartUp.h"
#include "WaitWindow.h"
#include "frmOfflineDataRecover.h"
#include "modDunmereSpecifications.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString productName = QStringLiteral("Caldoria");
const QString aboutText = QStringLiteral("VERNO Caldoria\r\nE-mail: suporte@verno.example\r\nWeb: www.verno.example");

// Steps 1 to 42: the framework learns who the tool is; a bad encrypter key ends the start
// here. No trap of its own.
void registerTool(StartUp& startUp, const modMain::StartInfo& start)
{
    startUp.setCommandLine(start.commandLine);
    startUp.setPreviousInstance(start.previousInstance);
    startUp.setNoWaitWindow(false);
    startUp.setSilentStart(false);
    startUp.setDataEventsHandler(modDunmereSpecifications::createDataEventsHandler());

    const QFileInfo exe(start.executablePath);
    ApplicationObject& app = PosFramework::instance().application().applicationObject();
    app.setProductName(productName);
    app.setAppPath(exe.absolutePath());
    app.setApplicationId(modDunmereSpecifications::applicationId);
    app.setProductTitle(productName);
    app.setAboutText(aboutText);
    app.setCompany(QStringLiteral("VERNO"));
    app.setYear(QStringLiteral("2011"));
    app.setLanguageId(0);
    app.setApplicationCode(QStringLiteral("DunmereTool"));
    app.setExeName(exe.completeBaseName());
    app.setEncrypter(std::make_shared<Encrypter>());
    // A key that would fail at its first use fails the start instead.
    Encrypter::key();
    app.setUsesDataManager(true);
    app.setSuiteName(productName);
    app.setVersionText(QStringLiteral("2011"));
    app.setReleaseText(QStringLiteral(" R2"));
    app.setPreviousVersionText(QStringLiteral("2010"));
    app.setUsesOfflineData(true);

    modDunmereSpecifications::setApplicationId();
    modDunmereSpecifications::setApplicationNames();
    app.setShortName(modDunmereSpecifications::shortName());
    app.setDisplayName(modDunmereSpecifications::displayName());
}

void closeWaitWindow()
{
    if (WaitWindow* wait = PosFramework::instance().userInterface().waitWindow())
        wait->close();
}

} // namespace

namespace modMain {

Outcome Main(const StartInfo& start)
{
    StartUp startUp;
    try {
        registerTool(startUp, start);
    } catch (...) {
        const RaisedError e = RaisedError::current();
        Notifier::current().message(QStringLiteral("%1 - %2").arg(e.number).arg(e.description),
                                    Notifier::Icon::Critical, modDunmereSpecifications::programTitle());
        return Outcome::Abort;
    }

    int step = 43;
    bool started = false;
    try {
        step = 45;
        Notifier::current().setBusy(true);
        step = 46;
        if (startUp.start()) {
            step = 48;
            WaitWindow* wait = PosFramework::instance().userInterface().waitWindow();
            if (!wait)
                throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("modMain"));
            wait->show();
            step = 49;
            QCoreApplication::processEvents();
            step = 51;
            started = true;
        } else {
            step = 52;
            started = false;
        }
        step = 56;
        if (started) {
            step = 88;
            modDunmereSpecifications::runRecovery();
        }
        step = 103;
        UserInterfaceService& ui = PosFramework::instance().userInterface();
        if (ui.waitWindow()) {
            step = 104;
            ui.waitWindow()->close();
            step = 105;
            ui.releaseWaitWindow();
        }
        step = 106;
        Notifier::current().setBusy(false);
        step = 107;
        if (!started) {
            step = 108;
            shutdownFramework();
        }
    } catch (...) {
        const RaisedError e = RaisedError::current();
        closeWaitWindow();
        Notifier::current().setBusy(false);
        Notifier::current().message(errorReport(e.number, e.description, step), Notifier::Icon::Exclamation,
                                    productName);
        try {
            shutdownFramework();
        } catch (...) {
            ErrorHandling::cleared(lcRecovery(), "Main");
            // The tool ends at once; a failing teardown changes nothing about that.
        }
        return Outcome::Abort;
    }
    const frmOfflineDataRecover* window = modDunmereSpecifications::transferWindow();
    return window && window->isVisible() ? Outcome::Run : Outcome::End;
}

QString errorReport(qint32 number, const QString& description, int step)
{
    // One pass: a description may hold a "%1" of its own.
    return QStringLiteral("%1-%2\r\nLine number:%3\r\n<modMain:Main>")
        .arg(QString::number(number), description, QString::number(step));
}

void shutdownFramework()
{
    PosFramework& framework = PosFramework::instance();
    framework.sessions().current().close();
    framework.runState().teardown();
    framework.log().teardown();
    framework.userInterface().teardown();
    if (const std::shared_ptr<DataManager> manager = framework.dataManagers().currentDataManager())
        manager->close();
    framework.dataManagers().teardown();
    framework.application().teardown();
}

bool canWorkOffline()
{
    PosFramework& framework = PosFramework::instance();
    ApplicationObject& app = framework.application().applicationObject();
    if (!app.offlineSetting().isEmpty())
        return true;
    UserInterfaceService& ui = framework.userInterface();
    ui.messageBox(ui.text(FrameworkTexts::NotConfiguredForOffline, {app.productName()}), 16,
                  ui.text(0, {app.applicationTitle()}));
    return false;
}

} // namespace modMain
