#include "RecoveryFixture.h"

#include "DataManager.h"
#include "DataManagerEvents.h"
#include "DoubleStatusWindow.h"
#include "OfflineDataRecover.h"
#include "StatusWindow.h"
#include "SingleProgressBar.h"
#include "frmOfflineDataRecover.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace {

class TransferWindow : public RecoveryFixture {
protected:
    // Runs the tool up to its open transfer window.
    frmOfflineDataRecover& open(const QJsonArray& movements)
    {
        writeStore(offlinePath(), movements);
        EXPECT_EQ(runMain(), modMain::Outcome::Run);
        notifier->shown.clear();
        return *modDunmereSpecifications::transferWindow();
    }
    static QStringList lines(const frmOfflineDataRecover& w)
    {
        QStringList out;
        for (int i = 0; i < w.lstTasks->count(); ++i)
            out << w.lstTasks->item(i)->text();
        return out;
    }
};

} // namespace

TEST_F(TransferWindow, LoadsItsTextsCaptionAndEmptyBar)
{
    frmOfflineDataRecover& w = open({movement("1")});
    EXPECT_EQ(w.windowTitle(), "Caldoria Ketterby 2011 R2");
    EXPECT_EQ(w.fraTasks->title(), "Tarefa Actual");
    EXPECT_EQ(w.cmdExport->text(), "&Comunicar");
    EXPECT_EQ(w.cmdClose->text(), "&Fechar");
    EXPECT_FLOAT_EQ(w.prgTotal->maximumF(), 1.0f);
    EXPECT_EQ(w.prgTotal->valueF(), 0.0f);
    EXPECT_EQ(w.lstTasks->count(), 0);
    EXPECT_TRUE(w.cmdExport->isEnabled());
    EXPECT_EQ(w.size(), QSize(372, 293));
}

TEST_F(TransferWindow, IconFollowsTheExactEditionWord)
{
    struct Case {
        const char* word;
        bool editionA;
    };
    for (const Case c : {Case{"ORVELLE", true}, Case{"orvelle", false}, Case{"OUTRA", false}, Case{"", false}}) {
        EXPECT_EQ(frmOfflineDataRecover::editionIconPath(c.word).endsWith("CaldoriaA.png"), c.editionA) << c.word;
        EXPECT_FALSE(QIcon(frmOfflineDataRecover::editionIconPath(c.word)).isNull());
    }
    FrameworkSettings::setValue("Suite/Edition", "orvelle");
    EXPECT_TRUE(open({movement("1")}).iconPath().endsWith("CaldoriaB.png"));
}

TEST_F(TransferWindow, DetailProgressAddsAMarginAndIgnoresValuesBeyondIt)
{
    frmOfflineDataRecover& w = open({movement("1")});
    w.DoubleStatusDetailProgress(0, 0);
    EXPECT_FLOAT_EQ(w.prgTotal->maximumF(), 0.001f);
    EXPECT_EQ(w.prgTotal->valueF(), 0.0f);
    w.DoubleStatusDetailProgress(3, 3);
    EXPECT_FLOAT_EQ(w.prgTotal->maximumF(), 3.001f);
    EXPECT_EQ(w.prgTotal->valueF(), 3.0f);
    w.DoubleStatusDetailProgress(9, 4); // beyond the maximum: the value stays
    EXPECT_FLOAT_EQ(w.prgTotal->maximumF(), 4.001f);
    EXPECT_EQ(w.prgTotal->valueF(), 3.0f);
}

TEST_F(TransferWindow, TaskUpdatesAppendLines)
{
    frmOfflineDataRecover& w = open({movement("1")});
    w.DoubleStatusDetailTaskUpdate(0, {""});
    w.DoubleStatusDetailTaskUpdate(0, {});
    w.DoubleStatusGlobalTaskUpdate(0, {"texto"});
    w.DoubleStatusDetailTaskUpdate(30202, {"1", "2"});
    EXPECT_EQ(lines(w), QStringList({"texto", "Movimento 1 de 2"}));
}

TEST_F(TransferWindow, TheNewestTaskStaysInSight)
{
    frmOfflineDataRecover& w = open({movement("1")});
    w.show();
    for (int i = 1; i <= 40; ++i) {
        w.DoubleStatusDetailTaskUpdate(0, {QString::number(i)});
        QCoreApplication::processEvents();
        const QRect line = w.lstTasks->visualItemRect(w.lstTasks->item(w.lstTasks->count() - 1));
        ASSERT_TRUE(w.lstTasks->viewport()->rect().contains(line)) << i;
    }
}

TEST_F(TransferWindow, WarningErrorShowsSourceThenNumberAndDescription)
{
    frmOfflineDataRecover& w = open({movement("1")});
    w.WarningError(5, "Origem", "Chamada inválida");
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, QString::fromUtf8("Origem\r\n5 - Chamada inválida"));
    EXPECT_EQ(notifier->shown[0].title, "Dunmere Link");
    EXPECT_EQ(notifier->shown[0].buttons, Notifier::Buttons::Ok);
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::None);
    w.WarningMessage(30202, {"1", "2"});
    EXPECT_EQ(notifier->shown[1].title, "Caldoria");
    EXPECT_EQ(notifier->shown[1].icon, Notifier::Icon::Information);
}

TEST_F(TransferWindow, CompletedTransferClosesTheWindowAndShutsDown)
{
    frmOfflineDataRecover& w = open({movement("1"), movement("2"), movement("3")});
    w.cmdExport->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(frameworkShutDown());
    EXPECT_EQ(storeSize(centralPath()), 3);
    EXPECT_EQ(storeSize(offlinePath()), 0);
    EXPECT_EQ(lines(w), QStringList({"Movimento 1 de 3", "Enviado: Venda FT 1", "Movimento 2 de 3",
                                     "Enviado: Venda FT 2", "Movimento 3 de 3", "Enviado: Venda FT 3"}));
    EXPECT_FLOAT_EQ(w.prgTotal->valueF(), 3.0f);
    EXPECT_TRUE(notifier->shown.isEmpty());
    EXPECT_EQ(notifier->busyStates.last(), false);
}

TEST_F(TransferWindow, IncompleteTransferLeavesTheWindowOpenToTryAgain)
{
    frmOfflineDataRecover& w = open({movement("1")});
    spoilStore(centralPath());

    w.cmdExport->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.cmdExport->isEnabled());
    EXPECT_EQ(storeSize(offlinePath()), 1);
    // The lost connection was told and ended the work; the window stays for the user.
    ASSERT_EQ(notifier->shown.size(), 3);
    EXPECT_EQ(notifier->shown[0].text, QString::fromUtf8("Perdeu-se a ligação à base de dados central."));
    // Then the write failure, from the handler and from the window, in the screens' own language.
    const QString writeFailed = QString::fromUtf8("Não foi possível gravar na base de dados central: o ficheiro ") +
                                centralPath() + QString::fromUtf8(" não é um ficheiro de movimentos");
    EXPECT_EQ(notifier->shown[1].text, writeFailed);
    EXPECT_EQ(notifier->shown[2].text, writeFailed);
    EXPECT_TRUE(frameworkShutDown());
    // No progress window of the ended framework comes back.
    EXPECT_FALSE(ui().hasDoubleStatusWindow() && ui().doubleStatusWindow().isShown());
    EXPECT_FALSE(ui().hasStatusWindow() && ui().statusWindow().isShown());
}

TEST_F(TransferWindow, CloseButtonUnloadsAndEndsTheWork)
{
    frmOfflineDataRecover& w = open({movement("1")});
    w.cmdClose->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.isLoaded());
    EXPECT_TRUE(frameworkShutDown());
    EXPECT_EQ(storeSize(offlinePath()), 1);
}

TEST_F(TransferWindow, TheCloseBoxEndsTheWorkOnceAsTheCloseButtonDoes)
{
    for (bool button : {true, false}) {
        PosFramework::reset();
        modDunmereSpecifications::releaseProcessState();
        frmOfflineDataRecover& w = open({movement("1")});
        if (button)
            w.cmdClose->click();
        else
            w.close();
        EXPECT_FALSE(w.isVisible()) << button;
        EXPECT_FALSE(w.isLoaded()) << button;
        EXPECT_EQ(logCount("session closed"), 1) << button;
        w.close();
        EXPECT_EQ(logCount("session closed"), 1) << "a closed window ends nothing more";
    }
}

// Closed while the framework waits to try a failed write again: the work ends once, and
// nothing is told after the close, least of all a lost connection.
TEST_F(TransferWindow, ClosedDuringARetryEndsTheWorkOnce)
{
    frmOfflineDataRecover& w = open({movement("1"), movement("2")});
    spoilStore(centralPath());
    struct Closer : DataManagerEventSink {
        explicit Closer(QWidget& window) : window(window) {}
        void ConnectionRetryStart(const QString&) override { window.close(); }
        QWidget& window;
    } closer(w);
    const std::shared_ptr<DataManagerEvents> events =
        PosFramework::instance().dataManagers().currentDataManager()->eventSource();
    events->advise(&closer);
    w.cmdExport->click();
    events->unadvise(&closer);

    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(logCount("session closed"), 1);
    EXPECT_TRUE(notifier->shown.isEmpty()) << "told after the close: " << notifier->shown.value(0).text.toStdString();
    EXPECT_EQ(storeSize(offlinePath()), 2);
}

TEST_F(TransferWindow, FailingTransferEndsTheToolWithItsError)
{
    writeStore(offlinePath(), {movement("1")});
    runMain();
    frmOfflineDataRecover w;
    w.ShowForm(std::make_shared<OfflineDataRecover>()); // never connected
    notifier->shown.clear();
    w.cmdExport->click();
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, QString::fromUtf8("91 - Não há ligação pela qual transferir os movimentos"));
    EXPECT_EQ(ProcessEnd::requested(), 1);
}

TEST_F(TransferWindow, LoadWithoutDataManagerTellsAndStillOpens)
{
    writeStore(offlinePath(), {movement("1")});
    runMain();
    PosFramework::instance().dataManagers().teardown();
    notifier->shown.clear();
    frmOfflineDataRecover w;
    w.ShowForm(std::make_shared<OfflineDataRecover>());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_TRUE(notifier->shown[0].text.startsWith("91 - "));
    EXPECT_EQ(notifier->shown[0].title, "Caldoria");
    EXPECT_EQ(w.windowTitle(), ""); // the caption step never ran
}
