#include "CaptionButton.h"
#include "CommGlobal.h"
#include "CommSMSManager.h"
#include "ModemSimulator.h"
#include "Notifier.h"
#include "RegionalSettings.h"
#include "ServerFixture.h"
#include "ScopedTimeZone.h"
#include "frmKylixConfig.h"
#include "frmMessage.h"
#include "frmMessageQueue.h"
#include "frmService.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTextCursor>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {
QString cellText(const QTableView* grid, int row, int column)
{
    return grid->model()->index(row, column).data(Qt::DisplayRole).toString();
}

QIcon cellIcon(const QTableView* grid, int row, int column)
{
    return grid->model()->index(row, column).data(Qt::DecorationRole).value<QIcon>();
}

std::shared_ptr<CommMessage> stamped(const QString& text)
{
    auto m = std::make_shared<CommMessage>();
    m->Phone = QStringLiteral("912345678");
    m->Text = text;
    m->DeliveryDate = QDateTime::currentDateTime().addDays(1);
    CommGlobal::stampMessage(*m, CommGlobal::acceptedGuardCode());
    return m;
}

// Runs steps on the modal dialog once it shows, then closes it if it is still open. The dialog
// may come up after the first look: look again for a while, then fail rather than leave it
// blocking the test program.
void whenModal(std::function<void(QWidget*)> step, int triesLeft = 250)
{
    QTimer::singleShot(triesLeft == 250 ? 0 : 20, [step, triesLeft] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            if (triesLeft > 0)
                whenModal(step, triesLeft - 1);
            else
                ADD_FAILURE() << "no modal dialog came up";
            return;
        }
        step(dialog);
        if (dialog->isVisible())
            QMetaObject::invokeMethod(dialog, "reject");
    });
}

struct TrayFixture : ServerFixture {
    // The configuration takes four-digit ports only.
    static quint16 fourDigitPort(quint16 from)
    {
        for (quint16 p = from; p < 9999; ++p)
            if (portIsFree(p))
                return p;
        return quint16(0);
    }

    void SetUp() override
    {
        frmService::assumeTray(true);
        port = freePort();
        settings.setText("TcpServer", "Port", QString::number(port));
        ASSERT_TRUE(modMain::startUp(false));
        window = modMain::serviceWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { frmService::assumeTray(std::nullopt); }
    QString buttonText(const char* name) { return window->findChild<QToolButton*>(name)->text(); }

    quint16 port = 0;
    frmService* window = nullptr;
    ScopedRecordingNotifier notifier;
};
}

TEST_F(TrayFixture, LoadsHiddenAndShowsEngineAndQueueState)
{
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Verno SMS Server"));
    EXPECT_EQ(buttonText("cmdShowQueue"), QStringLiteral("0 messages"));
    EXPECT_EQ(buttonText("btnEngineStatus"), QStringLiteral("Start engine"));
    EXPECT_EQ(window->trayIcon().toolTip(), QStringLiteral("Verno SMS Server - The SMS engine is stopped"));
    EXPECT_FALSE(window->findChild<QToolButton*>("cmdNewMessage")->isVisibleTo(window));

    auto manager = modMain::getSMSService()->SMSManager;
    auto one = stamped("a");
    manager->sendMessage(one);
    EXPECT_EQ(buttonText("cmdShowQueue"), QStringLiteral("1 message"));
    for (int i = 0; i < 6; ++i) {
        auto m = stamped("b");
        manager->sendMessage(m);
    }
    EXPECT_EQ(buttonText("cmdShowQueue"), QStringLiteral("7 messages"));

    window->btnEngineStatusClick();
    EXPECT_EQ(manager->getEngineStatus(), 1);
    EXPECT_EQ(buttonText("btnEngineStatus"), QStringLiteral("Stop engine"));
    window->btnEngineStatusClick();
    EXPECT_EQ(buttonText("btnEngineStatus"), QStringLiteral("Start engine"));
}

TEST_F(TrayFixture, ShowsFromTheTrayHidesOnCloseAndEscAndExitStopsTheServers)
{
    window->showFromTray();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isShownFromTray());
    window->showFromTray();
    EXPECT_TRUE(window->isVisible());

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &esc);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isShownFromTray());
    window->showFromTray();
    EXPECT_TRUE(window->isVisible());
    window->close();
    EXPECT_FALSE(window->isVisible()) << "the close box hides it";
    EXPECT_NE(modMain::serviceWindow(), nullptr);

    EXPECT_FALSE(portIsFree(port));
    bool ended = false;
    QObject::connect(window, &frmService::programEnded, [&] { ended = true; });
    window->exitProgram();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(portIsFree(port)) << "exit stops the TCP server";
}

TEST_F(TrayFixture, StatePicturesAllHaveTheButtonsPictureSize)
{
    auto* queue = window->findChild<QToolButton*>("cmdShowQueue");
    auto* engine = window->findChild<QToolButton*>("btnEngineStatus");
    window->SMSQueueChanged(0);
    const qint64 empty = queue->icon().cacheKey();
    for (int count : { 0, 1, 3 }) {
        window->SMSQueueChanged(count);
        EXPECT_EQ(queue->icon().actualSize(queue->iconSize()), queue->iconSize()) << count;
        EXPECT_EQ(queue->icon().cacheKey() == empty, count == 0) << count;
    }
    for (int status : { 0, 1 }) {
        window->EngineStatus(status);
        EXPECT_EQ(engine->icon().actualSize(engine->iconSize()), engine->iconSize()) << status;
    }
}

TEST_F(ServerFixture, TrayCaptionsAreShownWholeInEveryLanguage)
{
    frmService::assumeTray(true);
    for (const QLocale& locale : { QLocale(QLocale::English, QLocale::UnitedStates),
                                   QLocale(QLocale::Portuguese, QLocale::Portugal),
                                   QLocale(QLocale::Spanish, QLocale::Spain) }) {
        QLocale::setDefault(locale);
        settings.setText("TcpServer", "Port", QString::number(freePort()));
        ASSERT_TRUE(modMain::startUp(false));
        frmService* window = modMain::serviceWindow();
        for (int status : { 0, 1 }) {
            window->EngineStatus(status);
            for (const char* name : { "cmdKylixConfig", "TestDevice", "btnEngineStatus", "cmdShowQueue", "cmdLog" }) {
                const auto* button = window->findChild<CaptionButton*>(name);
                ASSERT_NE(button, nullptr) << name;
                const QString shown = button->shownText();
                EXPECT_EQ(QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')), button->text()) << name;
                for (const QString& line : shown.split(QLatin1Char('\n')))
                    EXPECT_LE(button->fontMetrics().horizontalAdvance(line), button->captionWidth())
                        << locale.name().toStdString() << " " << name << ": " << line.toStdString();
            }
        }
        window->exitProgram();
    }
    frmService::assumeTray(std::nullopt);
}

TEST_F(TrayFixture, DeviceTestReportsThroughTheTwoMessages)
{
    // The default device, COM1, is not there on a test machine.
    modMain::getSMSService()->DeviceKylx->setConnectionParameter(QStringLiteral("/dev/no-such-modem, 9600"));
    window->TestDeviceClick();
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Exclamation);
    EXPECT_TRUE(notifier->shown[0].text.startsWith(QStringLiteral("The device did not answer.\r\n")));
    EXPECT_EQ(notifier->shown[0].title, QStringLiteral("Verno SMS Server"));
    EXPECT_EQ(notifier->busyStates, (QList<bool> { true, false }));
    EXPECT_TRUE(window->findChild<QToolButton*>("TestDevice")->isEnabled());
}

TEST_F(TrayFixture, ConfigurationAppliesAndSavesOnlyWhatOkAccepted)
{
    struct Case {
        QString port;
        QString folder;
        QString message; // empty: the dialog closes and everything is saved
    };
    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, fourDigitPort(7311)));
    const QString busyPort = QString::number(busy.serverPort());
    const QString existing = home.filePath("queue");
    QDir().mkpath(existing);
    const quint16 newPort = fourDigitPort(busy.serverPort() + 1);
    const QList<Case> cases {
        { "80", {}, "The port must be four digits." },
        { "80a1", {}, "The port must be four digits." },
        { "0000", {}, "The port must be four digits." },
        { "0999", {}, "The port must be four digits." },
        { busyPort, {}, "The TCP server could not start on port " + busyPort + "." },
        { QString::number(newPort), home.filePath("no/parent"), "The folder " + home.filePath("no/parent")
                                                                   + " does not exist and could not be created." },
        { QString::number(newPort), " " + existing + " ", {} },
    };
    auto service = modMain::getSMSService();
    for (const Case& c : cases) {
        notifier->shown.clear();
        const QString pinBefore = service->DeviceKylx->PINCode();
        const QString tcpBefore = service->SMSTcpServer->where();
        const QString filesBefore = service->SMSFileManager->where();
        whenModal([&](QWidget* dialog) {
            dialog->findChild<QLineEdit*>("txtPort")->setText(c.port);
            dialog->findChild<QLineEdit*>("Queue")->setText(c.folder);
            dialog->findChild<QLineEdit*>("txtPINCode")->setText("2468");
            static_cast<frmKylixConfig*>(dialog)->cmdOKClick();
        });
        window->cmdKylixConfigClick();
        const bool saved = settings.text("TcpServer", "Port", {}) == c.port;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(notifier->shown.isEmpty()) << c.port.toStdString();
            EXPECT_TRUE(saved);
            EXPECT_EQ(settings.text("FileServer", "QueueLocation", {}), existing);
            EXPECT_EQ(settings.pin(), QStringLiteral("2468"));
            EXPECT_EQ(service->DeviceKylx->PINCode(), QStringLiteral("2468")) << "the live device took the values";
            EXPECT_EQ(service->SMSTcpServer->where(), c.port);
            EXPECT_TRUE(service->SMSFileManager->isRunning());
        } else {
            ASSERT_EQ(notifier->shown.size(), 1) << c.port.toStdString();
            EXPECT_EQ(notifier->shown[0].text, c.message);
            EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Exclamation);
            EXPECT_FALSE(saved) << "cancelled after a failed OK saves nothing";
            EXPECT_EQ(service->DeviceKylx->PINCode(), pinBefore) << "Cancel puts the device values back";
            EXPECT_EQ(service->SMSTcpServer->where(), tcpBefore) << "and the servers as they ran";
            EXPECT_EQ(service->SMSFileManager->where(), filesBefore);
        }
    }
    EXPECT_EQ(service->SMSTcpServer->where(), QString::number(newPort));
}

// The drop folder's files hold customers' numbers and texts.
TEST_F(TrayFixture, TheDropFolderMadeByTheConfigurationIsTheUsersOnly)
{
    const QString folder = home.filePath("drop");
    const quint16 port = fourDigitPort(7511);
    ASSERT_NE(port, 0);
    whenModal([&](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("txtPort")->setText(QString::number(port));
        dialog->findChild<QLineEdit*>("Queue")->setText(folder);
        static_cast<frmKylixConfig*>(dialog)->cmdOKClick();
    });
    window->cmdKylixConfigClick();
    EXPECT_TRUE(modMain::getSMSService()->SMSFileManager->isRunning());
    EXPECT_EQ(QFileInfo(folder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The program starts from wherever its launcher stands: a drop folder typed relative to the
// folder it stands in now is saved as that folder, not as a name for another one next time.
TEST_F(TrayFixture, ARelativeDropFolderIsSavedAsTheFolderItNamesNow)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(home.filePath("launcher")));
    ASSERT_TRUE(QDir::setCurrent(home.filePath("launcher")));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    const QString folder = QDir::current().filePath("inbox");
    const quint16 port = fourDigitPort(7611);
    ASSERT_NE(port, 0);
    whenModal([&](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("txtPort")->setText(QString::number(port));
        dialog->findChild<QLineEdit*>("Queue")->setText(" inbox ");
        static_cast<frmKylixConfig*>(dialog)->cmdOKClick();
    });
    window->cmdKylixConfigClick();
    EXPECT_TRUE(notifier->shown.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(settings.text("FileServer", "QueueLocation", {}), folder);
    EXPECT_EQ(modMain::getSMSService()->SMSFileManager->where(), folder);
}

TEST_F(TrayFixture, SettingsThatCannotBeSavedAreReported)
{
    const quint16 newPort = fourDigitPort(7411);
    ASSERT_NE(newPort, 0);
    // The settings' folder becomes a file: nothing can be written there any more.
    const QString folder = QFileInfo(settings.path()).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString message = "The folder " + folder + " does not exist and could not be created.";

    whenModal([&](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("txtPort")->setText(QString::number(newPort));
        static_cast<frmKylixConfig*>(dialog)->cmdOKClick();
    });
    window->cmdKylixConfigClick();
    EXPECT_EQ(modMain::getSMSService()->SMSTcpServer->where(), QString::number(newPort)) << "the live server took it";
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, message);
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Exclamation);
    EXPECT_EQ(notifier->shown[0].title, QStringLiteral("Verno SMS Server"));

    window->btnEngineStatusClick();
    EXPECT_EQ(modMain::getSMSService()->SMSManager->getEngineStatus(), 1);
    ASSERT_EQ(notifier->shown.size(), 2);
    EXPECT_EQ(notifier->shown[1].text, message) << "nor is the engine's state";
}

TEST_F(TrayFixture, AnExitFromTheTrayMenuWhileTheConfigurationIsOpenEndsTheProgramCleanly)
{
    // A desktop whose tray menu is not held back by the open dialog: the user gives a port
    // the dialog refuses, then ends the program from the tray.
    bool ended = false;
    QObject::connect(window, &frmService::programEnded, [&] { ended = true; });
    whenModal([&](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("txtPort")->setText("80");
        dialog->findChild<QLineEdit*>("txtPINCode")->setText("2468");
        static_cast<frmKylixConfig*>(dialog)->cmdOKClick();
        window->trayMenu()->actions().last()->trigger();
    });
    window->cmdKylixConfigClick();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(portIsFree(port)) << "the servers were stopped";
    EXPECT_EQ(settings.text("TcpServer", "Port", {}), QString::number(port)) << "nothing of the dialog was saved";
}

TEST_F(TrayFixture, TheEngineRunsAgainAfterARestartWhenItRanBefore)
{
    auto manager = modMain::getSMSService()->SMSManager;
    EXPECT_EQ(manager->getEngineStatus(), 0) << "stopped until someone starts it";
    window->btnEngineStatusClick();
    EXPECT_EQ(manager->getEngineStatus(), 1);
    manager.reset();
    window->exitProgram();

    ASSERT_TRUE(modMain::startUp(false));
    EXPECT_EQ(modMain::getSMSService()->SMSManager->getEngineStatus(), 1);
    modMain::serviceWindow()->btnEngineStatusClick();
    modMain::serviceWindow()->exitProgram();
    ASSERT_TRUE(modMain::startUp(false));
    EXPECT_EQ(modMain::getSMSService()->SMSManager->getEngineStatus(), 0);
}

TEST_F(ServerFixture, WithAQueueFileThatDoesNotReadTheEngineShowsStoppedAndSaysWhy)
{
    const QString queue = CommSMSManager::defaultQueueFile();
    QDir().mkpath(QFileInfo(queue).absolutePath());
    QFile file(queue);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'q'));
    file.close();
    settings.setText("TcpServer", "Port", QString::number(freePort()));
    settings.setEngineRan(true);
    frmService::assumeTray(true);
    ScopedRecordingNotifier notifier;
    ASSERT_TRUE(modMain::startUp(false));
    frmService* window = modMain::serviceWindow();
    auto button = [&] { return window->findChild<QToolButton*>("btnEngineStatus")->text(); };
    EXPECT_EQ(modMain::getSMSService()->SMSManager->getEngineStatus(), 0);
    EXPECT_EQ(button(), QStringLiteral("Start engine"));
    EXPECT_EQ(window->trayIcon().toolTip(), QStringLiteral("Verno SMS Server - The SMS engine is stopped"));

    window->btnEngineStatusClick();
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_TRUE(notifier->shown[0].text.startsWith(QStringLiteral("the queue file cannot be used: ")))
        << qPrintable(notifier->shown[0].text);
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Exclamation);
    EXPECT_EQ(notifier->shown[0].title, QStringLiteral("Verno SMS Server"));
    EXPECT_EQ(button(), QStringLiteral("Start engine"));
    EXPECT_TRUE(settings.engineRan()) << "what the user left running is restored once the file reads";

    QTimer noWindow; // an empty queue window would wait for the user
    noWindow.setSingleShot(true);
    QObject::connect(&noWindow, &QTimer::timeout, [] {
        if (QWidget* shown = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "an empty queue window came up";
            QMetaObject::invokeMethod(shown, "reject");
        }
    });
    noWindow.start(0);
    window->cmdShowQueueClick();
    ASSERT_EQ(notifier->shown.size(), 2);
    EXPECT_EQ(notifier->shown[1].text, notifier->shown[0].text);
    window->exitProgram();
    frmService::assumeTray(std::nullopt);
}

TEST_F(ServerFixture, WithoutATrayTheWindowShowsAndClosingItEndsTheProgram)
{
    frmService::assumeTray(false);
    const quint16 port = freePort();
    settings.setText("TcpServer", "Port", QString::number(port));
    ASSERT_TRUE(modMain::startUp(false));
    frmService* window = modMain::serviceWindow();
    EXPECT_TRUE(window->isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &esc);
    EXPECT_TRUE(window->isVisible()) << "nothing would bring it back";

    bool ended = false;
    QObject::connect(window, &frmService::programEnded, [&] { ended = true; });
    EXPECT_FALSE(portIsFree(port));
    window->close();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(portIsFree(port)) << "the usual exit steps";
    EXPECT_EQ(modMain::serviceWindow(), nullptr);
    frmService::assumeTray(std::nullopt);
}

TEST_F(ServerFixture, LogAndQueueGridsShowRowsFromOne)
{
    frmMessageQueue window;
    auto* grid = window.findChild<QTableView*>("vsfMessageList");
    window.fillLog({ nullptr });
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->model()->columnCount(), 7);
    EXPECT_EQ(grid->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Message"));
    window.fillLog({});
    EXPECT_EQ(grid->model()->rowCount(), 0) << "an empty array shows the header alone";

    auto sent = std::make_shared<CommLogEntry>(CommLogEntry { QDateTime::currentDateTime(), stamped("hi"), 0, 0 });
    auto failed = std::make_shared<CommLogEntry>(CommLogEntry { QDateTime::currentDateTime(), stamped("no"), 1, -4 });
    window.fillLog({ failed, sent, failed });
    ASSERT_EQ(grid->model()->rowCount(), 2) << "index 0 is never shown";
    EXPECT_EQ(cellText(grid, 0, 1), QString());
    EXPECT_FALSE(cellIcon(grid, 0, 1).isNull());
    EXPECT_EQ(cellText(grid, 1, 1), QStringLiteral("-4"));
    EXPECT_EQ(cellText(grid, 0, 6), QStringLiteral("hi"));
    EXPECT_EQ(window.rowEntry(1), failed);

    CommSMSManager manager(home.filePath("queue.dat"));
    window.fillQueue(manager.getQueue(0));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    auto a = stamped("first");
    manager.sendMessage(a);
    window.fillQueue(manager.getQueue(0));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->columnCount(), 6);
    EXPECT_EQ(cellText(grid, 0, 1), a->Key());
    EXPECT_TRUE(cellIcon(grid, 0, 1).isNull());
    EXPECT_EQ(cellText(grid, 0, 5), QStringLiteral("first"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Message queue"));
    window.fillQueue(QStringLiteral("<queue><message key=\"M9\" failed=\"1\">given up</message></queue>"));
    EXPECT_FALSE(cellIcon(grid, 0, 1).isNull()) << "a failed message shows the failure picture";
}

TEST_F(ServerFixture, LogAndQueueColumnsOneToFiveShowTheirTextsWhole)
{
    const QString text = QStringLiteral("Dear customer, your order 4711 is ready for collection at our shop in the "
                                        "shopping centre. Thank you for your preference, see you soon!");
    frmMessageQueue window;
    auto* grid = window.findChild<QTableView*>("vsfMessageList");
    auto m = stamped(text);
    m->Origin = QStringLiteral("Shop in the shopping centre, till 12");
    CommGlobal::stampMessage(*m, CommGlobal::acceptedGuardCode());
    CommSMSManager manager(home.filePath("queue.dat"));
    ASSERT_TRUE(manager.sendMessage(m));

    const struct {
        const char* grid;
        std::function<void()> fill;
    } cases[] = {
        { "log", [&] { window.fillLog({ nullptr, std::make_shared<CommLogEntry>(CommLogEntry { QDateTime::currentDateTime(), m, 1, -4 }) }); } },
        { "queue", [&] { window.fillQueue(manager.getQueue(0)); } },
    };
    for (const auto& c : cases) {
        c.fill();
        ASSERT_EQ(grid->model()->rowCount(), 1) << c.grid;
        const QFontMetrics metrics(grid->font());
        for (int column = 1; column <= 5; ++column)
            EXPECT_GE(grid->columnWidth(column), metrics.horizontalAdvance(cellText(grid, 0, column)))
                << c.grid << " column " << column << ": " << cellText(grid, 0, column).toStdString();
    }
    EXPECT_EQ(cellText(grid, 0, 5), text);
}

TEST_F(ServerFixture, LogAndQueueDatesShowTheFullYearAndTheSeconds)
{
    const ScopedRegionalSettings english(RegionalSettings::english());
    frmMessageQueue window;
    auto* grid = window.findChild<QTableView*>("vsfMessageList");
    auto m = stamped("hi");
    m->DeliveryDate = QDateTime(QDate(2026, 3, 6), QTime(8, 0, 30));
    CommGlobal::stampMessage(*m, CommGlobal::acceptedGuardCode());
    const QDateTime logged(QDate(2026, 3, 5), QTime(14, 7, 9));
    window.fillLog({ nullptr, std::make_shared<CommLogEntry>(CommLogEntry { logged, m, 0, 0 }) });
    EXPECT_EQ(cellText(grid, 0, 2), QStringLiteral("3/5/2026 2:07:09 PM"));
    EXPECT_EQ(cellText(grid, 0, 3), QStringLiteral("3/6/2026 8:00:30 AM"));

    CommSMSManager manager(home.filePath("queue.dat"));
    ASSERT_TRUE(manager.sendMessage(m));
    window.fillQueue(manager.getQueue(0));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(cellText(grid, 0, 2), QStringLiteral("3/6/2026 8:00:30 AM"));
}

TEST_F(ServerFixture, LogAndQueueDatesGivenWithAnOffsetShowTheirLocalTime)
{
    // One hour east of UTC; a log line or queued message of an earlier version may carry a
    // time in UTC.
    const ScopedTimeZone oneHourEast("CET-1");
    const ScopedRegionalSettings english(RegionalSettings::english());
    frmMessageQueue window;
    auto* grid = window.findChild<QTableView*>("vsfMessageList");
    auto m = stamped("hi");
    m->DeliveryDate = QDateTime(QDate(2026, 3, 6), QTime(8, 0, 30), Qt::UTC);
    const QDateTime logged(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);
    window.fillLog({ nullptr, std::make_shared<CommLogEntry>(CommLogEntry { logged, m, 0, 0 }) });
    EXPECT_EQ(cellText(grid, 0, 2), QStringLiteral("3/5/2026 3:07:09 PM"));
    EXPECT_EQ(cellText(grid, 0, 3), QStringLiteral("3/6/2026 9:00:30 AM"));
}

TEST_F(ServerFixture, AQueuedMessageLeavesTheQueueGridUnchanged)
{
    frmMessageQueue window;
    CommSMSManager manager(home.filePath("queue.dat"));
    auto m = stamped(QStringLiteral("Dear\r\nJo") + QChar(0) + QStringLiteral("\r\n"));
    m->Phone = QStringLiteral("91234") + QChar(0) + QStringLiteral("5678");
    m->Origin = QStringLiteral("Till\t1\r\n");
    CommGlobal::stampMessage(*m, CommGlobal::acceptedGuardCode());
    ASSERT_TRUE(manager.sendMessage(m));
    window.fillQueue(manager.getQueue(0));
    const auto row = window.rowMessage(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Text, m->Text);
    EXPECT_EQ(row->Phone, m->Phone);
    EXPECT_EQ(row->Origin, m->Origin);
    EXPECT_EQ(cellText(window.findChild<QTableView*>("vsfMessageList"), 0, 5), m->Text);
    EXPECT_TRUE(manager.updateMessage(row)) << "the unedited copy keeps its stamp";
}

TEST_F(ServerFixture, MessageDialogQueuesOnlyAConfirmedCompleteMessage)
{
    ScopedRecordingNotifier notifier;
    CommSMSManager manager(home.filePath("queue.dat"));
    auto fill = [](const QString& text, const QString& phone) {
        return [=](QWidget* dialog) {
            dialog->findChild<QPlainTextEdit*>("txtMessage")->setPlainText(text);
            dialog->findChild<QLineEdit*>("txtPhone")->setText(phone);
            static_cast<frmMessage*>(dialog)->cmdOkClick();
        };
    };
    whenModal(fill("   ", "912345678"));
    frmMessage(nullptr).NewMessage(manager);
    whenModal(fill("", ""));
    frmMessage(nullptr).NewMessage(manager);
    ASSERT_EQ(notifier->shown.size(), 2);
    EXPECT_EQ(notifier->shown[0].text, QStringLiteral("Tem que preencher a mensagem"));
    EXPECT_EQ(notifier->shown[1].text, QStringLiteral("Tem que preencher a mensagem"));
    EXPECT_EQ(notifier->shown[0].title, QStringLiteral("Verno SMS Server"));
    EXPECT_EQ(manager.getQueueCount({}), 0);

    whenModal(fill(QString(161, 'x'), " 912345678 "));
    frmMessage(nullptr).NewMessage(manager);
    whenModal(fill("  hello  ", " 912345678 "));
    frmMessage(nullptr).NewMessage(manager);
    ASSERT_EQ(manager.getQueueCount(QStringLiteral("Tolmera")), 2);
    CommMessage first;
    const QString xml = manager.getQueue(0);
    ASSERT_TRUE(first.loadFromXml(xml.mid(7, xml.indexOf("</message>") + 10 - 7)));
    EXPECT_EQ(first.Text.size(), frmMessage::maxTextLength) << "the box takes no 161st character";
    EXPECT_EQ(first.Phone, QStringLiteral(" 912345678 "));
    EXPECT_TRUE(xml.contains(QStringLiteral(">hello<")));

    whenModal([](QWidget* dialog) { static_cast<frmMessage*>(dialog)->cmdCancelClick(); });
    frmMessage(nullptr).NewMessage(manager);
    EXPECT_EQ(manager.getQueueCount({}), 2);
}

// Only the network and file intakes refuse a phone the device cannot dial; the dialog
// queues the number as typed and the failed sends show in the log.
TEST_F(ServerFixture, MessageDialogQueuesAnyPhoneAsTyped)
{
    ScopedRecordingNotifier notifier;
    CommSMSManager manager(home.filePath("queue.dat"));
    whenModal([](QWidget* dialog) {
        dialog->findChild<QPlainTextEdit*>("txtMessage")->setPlainText("hello");
        dialog->findChild<QLineEdit*>("txtPhone")->setText("912 ABC");
        static_cast<frmMessage*>(dialog)->cmdOkClick();
    });
    frmMessage(nullptr).NewMessage(manager);
    EXPECT_TRUE(notifier->shown.isEmpty());
    ASSERT_EQ(manager.getQueueCount({}), 1);
    EXPECT_TRUE(manager.getQueue(0).contains(QStringLiteral("phone=\"912 ABC\"")));
}

// Line breaks, tabs and no-break spaces show nothing either: such a text would go out as an
// empty-looking message, and such a number is asked for again in the dialog's own words, not
// refused by the library behind it.
TEST_F(ServerFixture, MessageDialogRefusesATextOrANumberOfBlanksOnly)
{
    ScopedRecordingNotifier notifier;
    CommSMSManager manager(home.filePath("queue.dat"));
    const QString text = QStringLiteral("Tem que preencher a mensagem");
    const QString number = QStringLiteral("Tem que preencher o número de telefone");
    const struct {
        QString text;
        QString phone;
        const QString& message;
    } cases[] = {
        {"\n", "912345678", text},
        {"\n\n\n", "912345678", text},
        {" \t\n ", "912345678", text},
        {QString(QChar(0x00A0)) + "\n", "912345678", text},
        {"hello", "   ", number},
        {"hello", "\t", number},
        {"hello", " \t ", number},
        {"hello", QString(QChar(0x00A0)), number},
    };
    for (const auto& c : cases) {
        bool stillOpen = false;
        whenModal([&](QWidget* dialog) {
            dialog->findChild<QPlainTextEdit*>("txtMessage")->setPlainText(c.text);
            dialog->findChild<QLineEdit*>("txtPhone")->setText(c.phone);
            static_cast<frmMessage*>(dialog)->cmdOkClick();
            stillOpen = dialog->isVisible();
        });
        notifier->shown.clear();
        frmMessage(nullptr).NewMessage(manager);
        EXPECT_TRUE(stillOpen) << c.text.size() << " " << c.phone.size();
        ASSERT_EQ(notifier->shown.size(), 1);
        EXPECT_EQ(notifier->shown[0].text, c.message) << c.text.size() << " " << c.phone.size();
    }
    EXPECT_EQ(manager.getQueueCount({}), 0);
}

TEST_F(ServerFixture, MessageDialogShowsTheDeliveryDateAndTimeAsTheRegionalSettingsWriteThem)
{
    const ScopedRegionalSettings english(RegionalSettings::english());
    CommSMSManager manager(home.filePath("queue.dat"));
    QString date;
    QString time;
    QDateTime shown;
    whenModal([&](QWidget* dialog) {
        const auto* day = dialog->findChild<QDateEdit*>("dtDeliveryDate");
        const auto* clock = dialog->findChild<QTimeEdit*>("dtDeliveryTime");
        date = day->text();
        time = clock->text();
        shown = QDateTime(day->date(), clock->time());
    });
    const QDateTime opened = QDateTime::currentDateTime();
    frmMessage(nullptr).NewMessage(manager);
    EXPECT_LE(qAbs(shown.secsTo(opened)), 2) << "today's date and the current time";
    EXPECT_EQ(date, QLocale::c().toString(shown.date(), QStringLiteral("M/d/yyyy")));
    EXPECT_EQ(time, QLocale::c().toString(shown.time(), QStringLiteral("h:mm:ss AP")));
}

TEST_F(ServerFixture, MessageTextLimitNeverSplitsACharacter)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    struct Case {
        QString typed;
        QString kept;
    };
    const Case cases[] = {
        { QString(159, 'x') + face, QString(159, 'x') },
        { QString(158, 'x') + face + "y", QString(158, 'x') + face },
        { QString(160, 'x') + face, QString(160, 'x') },
    };
    for (const Case& c : cases) {
        QString shown;
        whenModal([&](QWidget* dialog) {
            auto* box = dialog->findChild<QPlainTextEdit*>("txtMessage");
            box->setPlainText(c.typed);
            shown = box->toPlainText();
        });
        CommSMSManager manager(home.filePath("queue.dat"));
        frmMessage(nullptr).NewMessage(manager);
        EXPECT_EQ(shown, c.kept) << c.typed.size();
    }
}

// What does not fit is taken from what was just typed or pasted, wherever the cursor stood:
// the text already in the box is never cut to make room.
TEST_F(ServerFixture, MessageTextLimitKeepsTheTextAlreadyInTheBox)
{
    const QString full = QString(150, 'x') + QStringLiteral("0123456789");
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    struct Case {
        QString before;
        int at;
        QString inserted;
        QString kept;
        int cursor;
    } const cases[] = {
        { full, 10, "Z", full, 10 },
        { full, 0, "Z", full, 0 },
        { full, 160, "Z", full, 160 },
        { QString(155, 'x') + "tail", 5, "ABCDEFG", QString(5, 'x') + "A" + QString(150, 'x') + "tail", 6 },
        { QString(155, 'x') + "tail", 158, "ABCDEFG", QString(155, 'x') + "tai" + "A" + "l", 159 },
        { QString(158, 'x') + "yz", 3, face, QString(158, 'x') + "yz", 3 },
        { QString(157, 'x') + "yz", 3, face, QString(157, 'x') + "yz", 3 },
        { QString(156, 'x') + "yz", 3, face + face, "xxx" + face + QString(153, 'x') + "yz", 5 },
    };
    for (const Case& c : cases) {
        QString shown;
        int cursor = -1;
        whenModal([&](QWidget* dialog) {
            auto* box = dialog->findChild<QPlainTextEdit*>("txtMessage");
            box->setPlainText(c.before);
            QTextCursor at = box->textCursor();
            at.setPosition(c.at);
            box->setTextCursor(at);
            box->insertPlainText(c.inserted);
            shown = box->toPlainText();
            cursor = box->textCursor().position();
        });
        CommSMSManager manager(home.filePath("queue.dat"));
        frmMessage(nullptr).NewMessage(manager);
        EXPECT_EQ(shown.toStdString(), c.kept.toStdString()) << c.at;
        EXPECT_EQ(cursor, c.cursor) << c.at << " " << c.inserted.toStdString();
    }
}

TEST_F(ServerFixture, MessageDialogShowsARefusalAndStaysOpen)
{
    ScopedRecordingNotifier notifier;
    CommSMSManager manager(home.filePath("queue.dat"));
    settings.setText("Message", "GuardCode", "Wrongg");
    bool stillOpen = false;
    whenModal([&](QWidget* dialog) {
        dialog->findChild<QPlainTextEdit*>("txtMessage")->setPlainText("hello");
        dialog->findChild<QLineEdit*>("txtPhone")->setText("912345678");
        static_cast<frmMessage*>(dialog)->cmdOkClick();
        stillOpen = dialog->isVisible();
    });
    frmMessage(nullptr).NewMessage(manager);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text,
              QStringLiteral("A mensagem não foi aceite: the message is not stamped with the accepted guard code"));
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Exclamation);
    EXPECT_EQ(manager.getQueueCount({}), 0);
}

// Summer time begins at 01:00 on the last Sunday of March: the clock goes from 00:59:59 to
// 02:00, and a time chosen in between is due once the clock has passed it.
TEST_F(ServerFixture, MessageDialogQueuesATimeTheClockSkipsForTheMomentAfterIt)
{
    const ScopedTimeZone summerTime("WET0WEST,M3.5.0/1,M10.5.0");
    ScopedRecordingNotifier notifier;
    const QDate day(2026, 3, 29);
    const struct {
        QTime chosen;
        QTime queued;
    } cases[] = {
        {QTime(1, 0), QTime(2, 0)},
        {QTime(1, 30, 15), QTime(2, 0)},
        {QTime(1, 59, 59), QTime(2, 0)},
        {QTime(0, 59, 59), QTime(0, 59, 59)},
        {QTime(2, 0, 1), QTime(2, 0, 1)},
    };
    for (const auto& c : cases) {
        QFile::remove(home.filePath("queue.dat"));
        CommSMSManager manager(home.filePath("queue.dat"));
        whenModal([&](QWidget* dialog) {
            dialog->findChild<QPlainTextEdit*>("txtMessage")->setPlainText("hello");
            dialog->findChild<QLineEdit*>("txtPhone")->setText("912345678");
            dialog->findChild<QDateEdit*>("dtDeliveryDate")->setDate(day);
            dialog->findChild<QTimeEdit*>("dtDeliveryTime")->setTime(c.chosen);
            static_cast<frmMessage*>(dialog)->cmdOkClick();
        });
        frmMessage(nullptr).NewMessage(manager);
        const QString when = c.chosen.toString();
        EXPECT_TRUE(notifier->shown.isEmpty()) << qPrintable(when) << " " << qPrintable(notifier->shown.value(0).text);
        notifier->shown.clear();
        ASSERT_EQ(manager.getQueueCount({}), 1) << qPrintable(when);
        const QString xml = manager.getQueue(0);
        CommMessage queued;
        ASSERT_TRUE(queued.loadFromXml(xml.mid(7, xml.indexOf("</message>") + 10 - 7)));
        EXPECT_EQ(queued.DeliveryDate.toLocalTime(), QDateTime(day, c.queued)) << qPrintable(when);
    }
}

TEST_F(ServerFixture, TheQueueWindowRemovesAFailedMessageOnly)
{
    CommSMSManager manager(home.filePath("queue.dat"));
    ModemSimulator modem;
    modem.setSendAnswer({ "+CMS ERROR: 500" });
    auto device = std::make_shared<CommKylixDevice>();
    device->setConnectionParameter(modem.connectionParameter());
    manager.setDevice(device);
    manager.maxAttempts = 1;
    auto failed = stamped("given up");
    failed->DeliveryDate = QDateTime::currentDateTime().addSecs(-60);
    CommGlobal::stampMessage(*failed, CommGlobal::acceptedGuardCode());
    auto waiting = stamped("waits");
    ASSERT_TRUE(manager.sendMessage(failed));
    ASSERT_TRUE(manager.sendMessage(waiting));
    manager.sendDue();

    frmMessageQueue window;
    window.allowRemoving(manager);
    window.fillQueue(manager.getQueue(0));
    auto* grid = window.findChild<QTableView*>("vsfMessageList");
    auto* remove = window.findChild<QAction*>("removeFailed");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(remove->text(), QStringLiteral("Remove the failed message"));
    grid->setCurrentIndex(grid->model()->index(1, 1));
    EXPECT_FALSE(remove->isEnabled()) << "a message still to be sent is not the window's to remove";
    EXPECT_FALSE(window.removeSelectedFailed());
    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_TRUE(remove->isEnabled());
    remove->trigger();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(window.rowMessage(0)->Key(), waiting->Key());
    EXPECT_EQ(CommSMSManager(home.filePath("queue.dat")).getQueueCount({}), 1);
}
