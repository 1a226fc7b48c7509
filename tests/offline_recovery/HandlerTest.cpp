#include "RecoveryFixture.h"

#include "ConnectionRetryWindow.h"
#include "DataManager.h"
#include "DataManagerEventHandler.h"
#include "DoubleStatusWindow.h"
#include "ErrorOf.h"
#include "StatusWindow.h"

#include <QAccessible>
#include <QLabel>

namespace {

class Handler : public RecoveryFixture {
protected:
    Handler()
    {
        // The framework as the tool leaves it running: registered, started, no recovery.
        writeStore(offlinePath(), {});
        runMain();
        notifier->shown.clear();
    }
    StatusWindow& status() { return ui().statusWindow(); }
    DoubleStatusWindow& progress() { return ui().doubleStatusWindow(); }

    DataManagerEventHandler handler;
};

// Remembers which framework windows were on screen when a box appeared.
class WindowsAtBox : public RecordingNotifier {
public:
    Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title) override
    {
        UserInterfaceService& ui = PosFramework::instance().userInterface();
        statusShown = ui.statusWindow().isShown();
        progressShown = ui.doubleStatusWindow().isShown();
        return RecordingNotifier::messageBox(text, buttons, icon, title);
    }
    bool statusShown = true;
    bool progressShown = true;
};

// The text a window's label shows, as a reader of the screen is given it: a label that
// takes its text for formatting gives the text the formatting leaves.
QString shownText(const QWidget& window, const QString& text)
{
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text() == text)
            return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
    }
    return QStringLiteral("(no label holds the text)");
}

} // namespace

TEST_F(Handler, ConnectionAndModeEventsDoNothingWhileNotHandlingConnectionErrors)
{
    handler.setHandleConnectionErrors(false);
    FrameworkSettings::setValue("Offline/Setting", "");
    handler.ConnectionLost("Central");
    handler.ConnectionRetryStart("Central");
    handler.ConnectionRetryEnd("Central");
    handler.ConnectionOpenFailure("Central", {});
    handler.OfflineModeActivated();
    EXPECT_TRUE(notifier->shown.isEmpty());
    EXPECT_FALSE(ui().connectionRetryWindow().isRetrying());
    EXPECT_FALSE(frameworkShutDown());

    // The other events still work.
    handler.DBStatusStart("X", 30100);
    EXPECT_TRUE(status().isShown());
}

TEST_F(Handler, LostConnectionOfThisToolAlwaysEndsTheWork)
{
    app().setUsesDataManager(true);
    FrameworkSettings::setValue("Offline/AllowWork", true);
    FrameworkSettings::setValue("Offline/AllowSales", true);
    handler.ConnectionRetryStart("Central");
    EXPECT_TRUE(ui().connectionRetryWindow().isRetrying());

    handler.ConnectionLost("Central");
    ASSERT_EQ(notifier->shown.size(), 1); // never the offline question
    EXPECT_EQ(notifier->shown[0].text, QString::fromUtf8("Perdeu-se a ligação à base de dados central."));
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Critical);
    EXPECT_EQ(notifier->shown[0].title, "Caldoria");
    EXPECT_TRUE(frameworkShutDown());
}

TEST_F(Handler, LostConnectionOfAnotherApplicationMayGoOffline)
{
    struct Case {
        Notifier::Answer answer;
        QString offlineSetting;
        QStringList boxes; // after the question
        bool ends;
    };
    const QString lost = QString::fromUtf8("Perdeu-se a ligação à base de dados central.");
    const QString failed = QString::fromUtf8("Não foi possível passar ao modo offline.");
    const Case cases[] = {
        {Notifier::Answer::Yes, "Local", {}, false},
        {Notifier::Answer::Yes, "", {failed}, true},
        {Notifier::Answer::No, "Local", {lost}, true},
    };
    for (const Case& c : cases) {
        PosFramework::reset();
        runMain();
        app().setApplicationId(7);
        FrameworkSettings::setValue("Offline/AllowWork", true);
        FrameworkSettings::setValue("Offline/AllowSales", true);
        FrameworkSettings::setValue("Offline/Setting", c.offlineSetting);
        DataManagerEventHandler other;
        other.setDataManagerEvents(PosFramework::instance().dataManagers().currentDataManager()->eventSource());
        notifier->shown.clear();
        notifier->answers = {c.answer};

        other.ConnectionLost("Central");
        ASSERT_EQ(notifier->shown.size(), 1 + c.boxes.size());
        EXPECT_EQ(notifier->shown[0].buttons, Notifier::Buttons::YesNo);
        EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Question);
        for (qsizetype i = 0; i < c.boxes.size(); ++i)
            EXPECT_EQ(notifier->shown[i + 1].text, c.boxes[i]);
        EXPECT_EQ(frameworkShutDown(), c.ends);
    }
}

TEST_F(Handler, ProgressWindowClosesOnlyWhenItsOwnerFinishes)
{
    handler.SingleStatusStart("A", 30200, 5);
    EXPECT_TRUE(progress().isShown());
    EXPECT_EQ(progress().mode(), DoubleStatusWindow::Single);
    handler.DoubleStatusStart("B", 30200);
    EXPECT_EQ(handler.statusOwnerId(), "A");
    handler.DoubleStatusFinish("B");
    EXPECT_TRUE(progress().isShown());
    handler.SingleStatusEnd("a");
    EXPECT_FALSE(progress().isShown());
    EXPECT_EQ(handler.statusOwnerId(), "");

    // A finish while no owner is recorded closes it too.
    handler.DoubleStatusStart("C", 30200);
    EXPECT_EQ(progress().mode(), DoubleStatusWindow::Double);
    handler.DoubleStatusFinish("C");
    EXPECT_FALSE(progress().isShown());
}

TEST_F(Handler, DatabaseStatusKeepsItsFirstOwner)
{
    handler.DBStatusStart("Y", 30100);
    handler.DBStatusStart("X", 0);
    EXPECT_EQ(handler.dbStatusOwnerId(), "Y");
    EXPECT_EQ(status().captionText(), "");
    handler.DBStatusProgress(30101, "/srv/db");
    EXPECT_EQ(status().progressText(), "Base de dados: /srv/db");
    handler.DBStatusProgress(0, "plain");
    EXPECT_EQ(status().progressText(), "plain");
    handler.DBStatusFinish("X");
    EXPECT_TRUE(status().isShown());
    handler.DBStatusFinish("y");
    EXPECT_FALSE(status().isShown());
}

TEST_F(Handler, WarningHidesTheWindowsAndEveryLaterRestoreShowsThemAgain)
{
    auto recorder = std::make_shared<WindowsAtBox>();
    Notifier::install(recorder); // the fixture puts the previous service back

    handler.DBStatusStart("Y", 30100);
    handler.DoubleStatusStart("A", 30200);
    handler.WarningError(5, "Origem", "Falhou");
    ASSERT_EQ(recorder->shown.size(), 1);
    EXPECT_EQ(recorder->shown[0].text, "5 Falhou\r\n<Origem>");
    EXPECT_EQ(recorder->shown[0].icon, Notifier::Icon::Exclamation);
    EXPECT_EQ(recorder->shown[0].title, "Caldoria");
    EXPECT_FALSE(recorder->statusShown);
    EXPECT_FALSE(recorder->progressShown);
    EXPECT_TRUE(status().isShown());
    EXPECT_TRUE(progress().isShown());

    status().close();
    progress().close();
    handler.ConnectionRetryEnd("Central");
    EXPECT_TRUE(status().isShown());
    EXPECT_TRUE(progress().isShown());
}

// A warning during an operation hides its window and shows it again; once the operation has
// finished, no restore brings its closed window back with the progress it last showed.
TEST_F(Handler, AWindowClosedByItsFinishStaysClosedAfterAnEarlierWarning)
{
    handler.DBStatusStart("Y", 30100);
    handler.DoubleStatusStart("A", 30200);
    handler.DoubleStatusGlobalTaskSet(30201, {"Caldoria"}, 5);
    handler.WarningMessage(0, {"Aviso"});
    ASSERT_TRUE(status().isShown());
    ASSERT_TRUE(progress().isShown());

    handler.DoubleStatusFinish("A");
    EXPECT_FALSE(progress().isShown()) << "the finish's own restore";
    handler.DBStatusFinish("Y");
    handler.ConnectionRetryEnd("Central");
    EXPECT_FALSE(status().isShown());
    EXPECT_FALSE(progress().isShown());

    // A window shown again by a new operation is hidden and restored as before.
    handler.DoubleStatusStart("B", 30200);
    handler.WarningMessage(0, {"Aviso"});
    EXPECT_TRUE(progress().isShown());
}

TEST_F(Handler, WarningMessageWithoutIdShowsItsFirstElementIfAny)
{
    handler.DoubleStatusStart("A", 30200);
    handler.WarningMessage(0, {""});
    handler.WarningMessage(0, {});
    EXPECT_TRUE(notifier->shown.isEmpty());
    EXPECT_TRUE(progress().isShown());
    handler.WarningMessage(0, {"Aviso"});
    handler.WarningMessage(30202, {"1", "2"});
    ASSERT_EQ(notifier->shown.size(), 2);
    EXPECT_EQ(notifier->shown[0].text, "Aviso");
    EXPECT_EQ(notifier->shown[1].text, "Movimento 1 de 2");
    EXPECT_EQ(notifier->shown[1].icon, Notifier::Icon::Information);
}

TEST_F(Handler, MessageGetsTheApplicationTitleWhenItHasNoneAndHandsTheAnswerBack)
{
    notifier->answers = {Notifier::Answer::No, Notifier::Answer::Yes};
    qint32 result = 0;
    handler.Message("Continuar?", 36, "", result);
    EXPECT_EQ(result, 7);
    handler.Message("Continuar?", 36, "Meu", result);
    EXPECT_EQ(result, 6);
    EXPECT_EQ(notifier->shown[0].title, "Caldoria Ketterby");
    EXPECT_EQ(notifier->shown[1].title, "Meu");
}

TEST_F(Handler, TaskTextsWithoutIdReadElementZero)
{
    handler.DoubleStatusStart("A", 30200);
    handler.DoubleStatusGlobalTaskSet(30201, {"Caldoria"}, 4);
    EXPECT_EQ(progress().captionText(), "Caldoria - integração de movimentos");
    EXPECT_EQ(progress().overallMaximum(), 4);
    handler.DoubleStatusGlobalTaskUpdate(30202, {"1", "4"});
    EXPECT_EQ(progress().taskText(), "Movimento 1 de 4");
    EXPECT_EQ(progress().overallValue(), 1);
    handler.DoubleStatusDetailTaskUpdate(0, {"livre"});
    EXPECT_EQ(progress().taskText(), "livre");
    EXPECT_EQ(errorOf([&] { handler.DoubleStatusDetailTaskUpdate(0, {}); }), 9);
    EXPECT_EQ(errorOf([&] { handler.SingleStatusProgress(0, {}); }), 9);
    handler.DoubleStatusDetailProgress(2, 8);
    EXPECT_EQ(progress().detailValue(), 2);
    EXPECT_EQ(progress().detailMaximum(), 8);
}

// The texts come from the point of sale's store and settings: one that looks like markup
// is shown as the characters it has.
TEST_F(Handler, TextsThatLookLikeMarkupShowAsWritten)
{
    const QString texts[] = {"<b>FT 1</b>", "<img src=\"x.png\">FT 2", "Venda <i>FT 3", "&lt;FT 4&gt;", "<br><br>"};
    for (const QString& text : texts) {
        handler.DBStatusStart("Y", 0);
        handler.DBStatusProgress(0, text);
        EXPECT_EQ(shownText(status(), text), text) << text.toStdString();
        handler.DBStatusProgress(30101, text);
        EXPECT_EQ(shownText(status(), "Base de dados: " + text), "Base de dados: " + text) << text.toStdString();
        handler.DBStatusFinish("Y");

        handler.DoubleStatusStart("A", 30200);
        handler.DoubleStatusGlobalTaskSet(30201, {text}, 1);
        EXPECT_EQ(shownText(progress(), text + " - integração de movimentos"), text + " - integração de movimentos")
            << text.toStdString();
        handler.DoubleStatusDetailTaskUpdate(0, {text});
        EXPECT_EQ(shownText(progress(), text), text) << text.toStdString();
        handler.DoubleStatusDetailTaskUpdate(30203, {text});
        EXPECT_EQ(shownText(progress(), "Enviado: " + text), "Enviado: " + text) << text.toStdString();
        handler.DoubleStatusFinish("A");
    }
}

TEST_F(Handler, OfflineModeWithoutOfflineSettingEndsTheWork)
{
    FrameworkSettings::setValue("Offline/Setting", "Local");
    handler.OfflineModeActivated();
    EXPECT_FALSE(frameworkShutDown());
    FrameworkSettings::setValue("Offline/Setting", "");
    handler.OfflineModeActivated();
    EXPECT_EQ(notifier->shown.size(), 1);
    EXPECT_TRUE(frameworkShutDown());
}

TEST_F(Handler, RestoreAfterTheEndOfWorkBringsNoTornDownWindowBack)
{
    handler.DBStatusStart("Y", 30100);
    handler.WarningError(1, "s", "d"); // marks the status window as hidden once
    handler.ConnectionLost("Central"); // ends the work, then restores
    EXPECT_TRUE(frameworkShutDown());
    EXPECT_FALSE(ui().hasStatusWindow());
}
