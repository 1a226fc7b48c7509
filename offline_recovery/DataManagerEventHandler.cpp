#include "DataManagerEventHandler.h"

#include "ConnectionRetryWindow.h"
#include "DataManager.h"
#include "DoubleStatusWindow.h"
#include "ErrorHandling.h"
#include "EventLists.h"
#include "LogCategories.h"
#include "Notifier.h"
#include "PosFramework.h"
#include "RaisedError.h"
#include "StatusWindow.h"
#include "WaitWindow.h"
#include "modDunmereSpecifications.h"
#include "modDunmereMain.h"

namespace {

constexpr qint32 ownApplicationId = 13;
constexpr qint32 otherOnlineOnlyApplicationId = 5;
constexpr qint32 flagsYesNoQuestion = 36;
constexpr qint32 flagsExclamation = 48;
constexpr qint32 flagsInformation = 64;
constexpr qint32 answerYes = 6;

PosFramework& framework() { return PosFramework::instance(); }
UserInterfaceService& ui() { return framework().userInterface(); }
ApplicationObject& app() { return framework().application().applicationObject(); }

// Runs one step of a handler whose steps each ignore their own failure.
template <class Step>
void ignoringFailure(Step&& step)
{
    ErrorHandling::ignoring(lcRecovery(), "DataManagerEventHandler", std::forward<Step>(step));
}

QString titleFrom(const QString& member)
{
    return ui().text(0, {member});
}

} // namespace

DataManagerEventHandler::~DataManagerEventHandler()
{
    if (mDataManagerEvents)
        mDataManagerEvents->unadvise(this);
}

void DataManagerEventHandler::setDataManagerEvents(std::shared_ptr<DataManagerEvents> events)
{
    if (mDataManagerEvents)
        mDataManagerEvents->unadvise(this);
    mDataManagerEvents = std::move(events);
    if (mDataManagerEvents)
        mDataManagerEvents->advise(this);
}

void DataManagerEventHandler::hideFrameworkWindows()
{
    if (WaitWindow* wait = ui().waitWindow(); wait && wait->isShown()) {
        mbWaitWindowHidden = true;
        wait->hide();
    }
    if (ui().hasStatusWindow() && ui().statusWindow().isShown()) {
        mbStatusWindowHidden = true;
        ui().statusWindow().hide();
    }
    if (ui().hasDoubleStatusWindow() && ui().doubleStatusWindow().isShown()) {
        mbDoubleStatusWindowHidden = true;
        ui().doubleStatusWindow().setVisible(false);
    }
}

void DataManagerEventHandler::restoreFrameworkWindows()
{
    // Once the work has ended the framework has no windows left to bring back.
    if (WaitWindow* wait = ui().waitWindow(); wait && mbWaitWindowHidden)
        wait->showAgain();
    if (mbStatusWindowHidden && ui().hasStatusWindow())
        ui().statusWindow().showAgain();
    if (mbDoubleStatusWindowHidden && ui().hasDoubleStatusWindow())
        ui().doubleStatusWindow().setVisible(true);
}

void DataManagerEventHandler::takeStatusOwnership(const QString& OwnerID)
{
    if (msStatusOwnerID.isEmpty() || !ui().doubleStatusWindow().isShown())
        msStatusOwnerID = OwnerID;
}

void DataManagerEventHandler::finishStatus(const QString& OwnerID)
{
    if (!msStatusOwnerID.isEmpty() && OwnerID.compare(msStatusOwnerID, Qt::CaseInsensitive) != 0)
        return;
    // Closing what the framework no longer has would only create it anew.
    if (ui().hasDoubleStatusWindow())
        ui().doubleStatusWindow().close();
    // A finished operation's window is not hidden, it is gone: no restore brings it back
    // with the progress it last showed.
    mbDoubleStatusWindowHidden = false;
    restoreFrameworkWindows();
    msStatusOwnerID.clear();
}

void DataManagerEventHandler::ConnectionLost(const QString&)
{
    if (!mbHandleConnectionErrors)
        return;
    ui().connectionRetryWindow().end();
    QString message = ui().text(30043);
    bool show = true;
    const qint32 id = app().applicationId();
    if (id != ownApplicationId && id != otherOnlineOnlyApplicationId && app().allowsOfflineWork()
        && app().allowsOfflineSales()) {
        if (ui().messageBox(ui().text(30044), flagsYesNoQuestion, QString()) == answerYes) {
            show = false;
            const std::shared_ptr<DataManager> manager = framework().dataManagers().currentDataManager();
            if (!manager)
                throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("DataManagerEventHandler"));
            if (!manager->switchToOffline(app().productName(), framework().application().offlineSwitchText())) {
                message = ui().text(30045);
                show = true;
            }
        }
    }
    if (show) {
        Notifier::current().message(message, Notifier::Icon::Critical, titleFrom(app().messageTitle()));
        modDunmereSpecifications::endApplication();
    }
    restoreFrameworkWindows();
}

void DataManagerEventHandler::ConnectionOpenFailure(const QString&, const QStringList&)
{
    if (!mbHandleConnectionErrors)
        return;
    ui().connectionRetryWindow().end();
    restoreFrameworkWindows();
}

void DataManagerEventHandler::ConnectionRetryEnd(const QString&)
{
    if (!mbHandleConnectionErrors)
        return;
    ui().connectionRetryWindow().end();
    restoreFrameworkWindows();
}

void DataManagerEventHandler::ConnectionRetryStart(const QString& Sender)
{
    if (!mbHandleConnectionErrors)
        return;
    hideFrameworkWindows();
    ui().setRetryValue(20);
    ui().connectionRetryWindow().start(Sender);
}

void DataManagerEventHandler::OfflineModeActivated()
{
    if (!mbHandleConnectionErrors)
        return;
    if (!modMain::canWorkOffline())
        modDunmereSpecifications::endApplication();
}

void DataManagerEventHandler::DBStatusStart(const QString& OwnerID, qint32 MessageID)
{
    ignoringFailure([&] {
        if (msDBStatusOwnerID.isEmpty())
            msDBStatusOwnerID = OwnerID;
    });
    ignoringFailure([&] {
        if (!ui().statusWindow().isShown())
            ui().statusWindow().show();
    });
    ignoringFailure([&] { ui().statusWindow().setCaptionText(MessageID != 0 ? ui().text(MessageID) : QString()); });
}

void DataManagerEventHandler::DBStatusProgress(qint32 MessageID, const QString& ExtraInfo)
{
    ui().statusWindow().setProgressText(MessageID != 0 ? ui().text(MessageID, {ExtraInfo}) : ExtraInfo);
}

void DataManagerEventHandler::DBStatusFinish(const QString& OwnerID)
{
    const bool mine = msDBStatusOwnerID.isEmpty() || OwnerID.compare(msDBStatusOwnerID, Qt::CaseInsensitive) == 0;
    if (!mine)
        return;
    if (ui().hasStatusWindow())
        ui().statusWindow().close();
    mbStatusWindowHidden = false; // gone, not hidden: see finishStatus
    msDBStatusOwnerID.clear();
}

void DataManagerEventHandler::SingleStatusStart(const QString& OwnerID, qint32 TextID, qint32 Total)
{
    ignoringFailure([&] { takeStatusOwnership(OwnerID); });
    DoubleStatusWindow& window = ui().doubleStatusWindow();
    if (window.isShown()) {
        ignoringFailure([&] { window.setCaptionText(ui().text(TextID)); });
        ignoringFailure([&] { window.setOverallProgress(0, Total); });
        return;
    }
    ignoringFailure([&] { hideFrameworkWindows(); });
    ignoringFailure([&] { window.setMode(DoubleStatusWindow::Single); });
    ignoringFailure([&] { window.setStartFlag(true); });
    ignoringFailure([&] {
        window.setCaptionText(TextID != 0 ? ui().text(TextID) : titleFrom(app().productName()));
    });
    ignoringFailure([&] { window.show(); });
    ignoringFailure([&] { window.setOverallProgress(0, Total); });
}

void DataManagerEventHandler::SingleStatusProgress(qint32 TextID, const QStringList& ExtraInfo)
{
    DoubleStatusWindow& window = ui().doubleStatusWindow();
    window.setTaskText(TextID != 0 ? ui().textFromList(TextID, ExtraInfo) : elementZero(ExtraInfo));
    window.step();
}

void DataManagerEventHandler::SingleStatusProgressValues(qint32 Cuurent, qint32 Total)
{
    ui().doubleStatusWindow().setOverallProgress(Cuurent, Total);
}

void DataManagerEventHandler::SingleStatusEnd(const QString& OwnerID)
{
    finishStatus(OwnerID);
}

void DataManagerEventHandler::DoubleStatusStart(const QString& OwnerID, qint32 TextID)
{
    ignoringFailure([&] { takeStatusOwnership(OwnerID); });
    DoubleStatusWindow& window = ui().doubleStatusWindow();
    if (window.isShown()) {
        ignoringFailure([&] { window.setCaptionText(ui().text(TextID)); });
        return;
    }
    ignoringFailure([&] { hideFrameworkWindows(); });
    ignoringFailure([&] { window.setMode(DoubleStatusWindow::Double); });
    ignoringFailure([&] { window.setStartFlag(true); });
    ignoringFailure([&] { window.setCaptionText(ui().text(TextID)); });
    ignoringFailure([&] { window.show(); });
}

void DataManagerEventHandler::DoubleStatusGlobalTaskSet(qint32 FrmCaptionResID, const QStringList& FrmCaptionTextExtraInfo,
                                                        qint32 GlobalProgrTotal)
{
    DoubleStatusWindow& window = ui().doubleStatusWindow();
    window.setCaptionText(ui().textFromList(FrmCaptionResID, FrmCaptionTextExtraInfo));
    window.setOverallProgress(0, GlobalProgrTotal);
}

void DataManagerEventHandler::DoubleStatusGlobalTaskUpdate(qint32 ResID, const QStringList& TaskExtraInfo)
{
    DoubleStatusWindow& window = ui().doubleStatusWindow();
    window.setTaskText(ui().textFromList(ResID, TaskExtraInfo));
    window.step();
}

void DataManagerEventHandler::DoubleStatusDetailTaskUpdate(qint32 ResID, const QStringList& TaskExtraInfo)
{
    ui().doubleStatusWindow().setTaskText(ResID != 0 ? ui().textFromList(ResID, TaskExtraInfo)
                                                     : elementZero(TaskExtraInfo));
}

void DataManagerEventHandler::DoubleStatusDetailProgress(qint32 Current, qint32 Total)
{
    ui().doubleStatusWindow().setDetailProgress(Current, Total);
}

void DataManagerEventHandler::DoubleStatusFinish(const QString& OwnerID)
{
    finishStatus(OwnerID);
}

void DataManagerEventHandler::Message(const QString& Prompt, qint32 Flags, const QString& Title, qint32& result)
{
    const QString title = Title.isEmpty() ? titleFrom(app().applicationTitle()) : Title;
    result = ui().messageDialog(Prompt, Flags, title, nullptr, QIcon());
}

void DataManagerEventHandler::WarningError(qint32 Number, const QString& Source, const QString& Description)
{
    hideFrameworkWindows();
    ui().messageBox(QStringLiteral("%1 %2\r\n<%3>").arg(Number).arg(Description, Source), flagsExclamation,
                    titleFrom(app().productName()));
    restoreFrameworkWindows();
}

void DataManagerEventHandler::WarningMessage(qint32 MessageID, const QStringList& MessageParams)
{
    hideFrameworkWindows();
    if (MessageID != 0) {
        ui().messageBox(ui().textFromList(MessageID, MessageParams), flagsInformation, titleFrom(app().productName()));
    } else {
        ignoringFailure([&] {
            const QString text = elementZero(MessageParams);
            if (!text.isEmpty())
                ui().messageBox(text, flagsInformation, titleFrom(app().productName()));
        });
    }
    restoreFrameworkWindows();
}
