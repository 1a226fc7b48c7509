#include "RecoveryFixture.h"

#include "Encrypter.h"
#include "LogFolder.h"
#include "WaitingPipe.h"
#include "WaitWindow.h"
#include "frmOfflineDataRecover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <cstdlib>

namespace {
class Main : public RecoveryFixture {};
}

TEST_F(Main, RegistersTheToolStartsTheFrameworkAndOpensTheTransferWindow)
{
    writeStore(offlinePath(), {movement("1")});
    EXPECT_EQ(runMain(), modMain::Outcome::Run);

    EXPECT_TRUE(notifier->shown.isEmpty());
    ASSERT_NE(modDunmereSpecifications::transferWindow(), nullptr);
    EXPECT_TRUE(modDunmereSpecifications::transferWindow()->isVisible());
    EXPECT_EQ(ui().waitWindow(), nullptr);
    EXPECT_FALSE(frameworkShutDown());
    EXPECT_EQ(logCount("start DunmereTool, command line \"\""), 1);
    EXPECT_EQ(notifier->busyStates.last(), false);

    EXPECT_EQ(app().applicationId(), 13);
    EXPECT_EQ(app().productName(), "Caldoria");
    EXPECT_EQ(app().appPath(), home.path() + "/bin");
    EXPECT_EQ(app().exeName(), "dunmere");
    EXPECT_EQ(app().applicationCode(), "DunmereTool");
    EXPECT_EQ(app().shortName(), "KetterbyID");
    EXPECT_EQ(app().displayName(), "Ketterby");
    EXPECT_TRUE(app().aboutText().startsWith("VERNO Caldoria\r\nE-mail: "));
    EXPECT_NE(std::dynamic_pointer_cast<Encrypter>(app().encrypter()), nullptr);
}

TEST_F(Main, RefusedRecoveryTellsWhyAndEndsWithoutShutdown)
{
    struct Case {
        bool storeExists;
        QString message;
    };
    const Case cases[] = {
        {false, QString::fromUtf8("Não ha sido posible conectar con la base de dados offline")},
        {true, "La base de dados offline no contiene movimientos para integrar."},
    };
    for (const Case& c : cases) {
        PosFramework::reset();
        notifier->shown.clear();
        QFile::remove(offlinePath());
        if (c.storeExists)
            writeStore(offlinePath(), {});
        EXPECT_EQ(runMain(), modMain::Outcome::End);
        ASSERT_EQ(notifier->shown.size(), 1);
        EXPECT_EQ(notifier->shown[0].text, c.message);
        EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Information);
        EXPECT_EQ(notifier->shown[0].title, "Caldoria");
        EXPECT_EQ(modDunmereSpecifications::transferWindow(), nullptr);
        EXPECT_FALSE(frameworkShutDown());
    }
}

// A fresh or cut-short store is an empty file: nothing to transfer, as in a store without
// movements, and the file and what lies beside it stay as they are.
TEST_F(Main, AnEmptyStoreFileHasNothingToTransferAndIsLeftAsItIs)
{
    writeStore(offlinePath(), {});
    EXPECT_EQ(runMain(), modMain::Outcome::End);
    ASSERT_EQ(notifier->shown.size(), 1);
    const RecordingNotifier::Shown noMovements = notifier->shown[0];

    PosFramework::reset();
    notifier->shown.clear();
    QDir folder = QFileInfo(offlinePath()).dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(folder.remove(name));
    ASSERT_TRUE(QFile(offlinePath()).open(QIODevice::WriteOnly));
    const QString log = offlinePath() + "-wal";
    QFile wal(log);
    ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
    wal.write("what a crash left");
    wal.close();
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);

    EXPECT_EQ(runMain(), modMain::Outcome::End);
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, noMovements.text);
    EXPECT_EQ(notifier->shown[0].icon, noMovements.icon);
    EXPECT_EQ(notifier->shown[0].title, noMovements.title);
    EXPECT_EQ(modDunmereSpecifications::transferWindow(), nullptr);
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_EQ(QFileInfo(offlinePath()).size(), 0);
    ASSERT_TRUE(wal.open(QIODevice::ReadOnly));
    EXPECT_EQ(wal.readAll(), "what a crash left");
}

TEST_F(Main, FailedFrameworkStartShutsDownWithoutAMessageOfItsOwn)
{
    writeStore(offlinePath(), {movement("1")});
    // The framework refuses a second instance and says so itself.
    EXPECT_EQ(runMain(true), modMain::Outcome::End);
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, QString::fromUtf8("Caldoria já está em execução."));
    EXPECT_TRUE(frameworkShutDown());
    EXPECT_EQ(modDunmereSpecifications::transferWindow(), nullptr);
}

TEST_F(Main, ErrorAfterTheTrapIsArmedIsReportedWithItsStepAndShutsDown)
{
    writeStore(offlinePath(), {movement("1")});
    // The central connection is kept enciphered, under a key other than the one set now.
    FrameworkSettings::setValue("Central/Connection", Encrypter().Encrypt(centralPath()));
    ToolSettings::setEncrypterKey("ASDFGHJKL");
    EXPECT_EQ(runMain(), modMain::Outcome::Abort);
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Exclamation);
    EXPECT_EQ(notifier->shown[0].title, "Caldoria");
    EXPECT_EQ(notifier->shown[0].text,
              QString::fromUtf8("5-O texto não foi cifrado com esta chave\r\nLine number:46\r\n<modMain:Main>"));
    EXPECT_TRUE(frameworkShutDown());
    EXPECT_EQ(notifier->busyStates.last(), false);
}

TEST(MainErrorReport, ShowsNumberDescriptionAndStepAsTheyAre)
{
    struct Case {
        qint32 number;
        QString description;
        int step;
        QString report;
    };
    const Case cases[] = {
        {5, "Invalid procedure call", 46, "5-Invalid procedure call\r\nLine number:46\r\n<modMain:Main>"},
        {-2147221504, "", 88, "-2147221504-\r\nLine number:88\r\n<modMain:Main>"},
        {91, "Store %1 at 50%2 full", 88, "91-Store %1 at 50%2 full\r\nLine number:88\r\n<modMain:Main>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modMain::errorReport(c.number, c.description, c.step), c.report) << c.description.toStdString();
}

TEST_F(Main, ABadEncrypterKeyRefusesTheStartWithAClearMessage)
{
    writeStore(offlinePath(), {movement("1")});
    for (const char* key : {"", "short", "abcdefghi", "QWERTYUIO\n"}) {
        PosFramework::reset();
        notifier->shown.clear();
        ToolSettings::setEncrypterKey(QString::fromLatin1(key));
        EXPECT_EQ(runMain(), modMain::Outcome::Abort) << key;
        ASSERT_EQ(notifier->shown.size(), 1) << key;
        EXPECT_EQ(notifier->shown[0].text, QString::fromUtf8("5 - A chave de cifra em ") + ToolSettings::filePath() +
                                               QString::fromUtf8(" tem de ter 9 letras maiúsculas: defina-a em "
                                                                 "[Encrypter] Key= com a chave das outras "
                                                                 "aplicações da suite"));
        EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Critical);
        EXPECT_EQ(logCount("start DunmereTool"), 0) << "the framework is not started";
        EXPECT_EQ(modDunmereSpecifications::transferWindow(), nullptr);
    }
}

TEST_F(Main, TheSettingsFileIsReadableByItsOwnerOnly)
{
    const QString path = ToolSettings::filePath();
    EXPECT_EQ(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
        << "made so";
    QFile::remove(path);
    ToolSettings::setEncrypterKey("QWERTYUIO");
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), 0);

    // One an earlier version left readable by everybody is tightened at the start.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    writeStore(offlinePath(), {movement("1")});
    EXPECT_EQ(runMain(), modMain::Outcome::Run);
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), 0);
}

// A pipe in place of a file the tool reads or writes would hold it waiting for ever: the
// settings read as files that cannot be read, and neither they nor the log are written.
TEST_F(Main, APipeInPlaceOfASettingsOrLogFileIsRefusedWithoutWaiting)
{
    writeStore(offlinePath(), {});
    const QString noMovements = "La base de dados offline no contiene movimientos para integrar.";
    struct Case {
        QString path;
        modMain::Outcome outcome;
        QString message;
    };
    const Case cases[] = {
        {ToolSettings::filePath(), modMain::Outcome::Abort,
         QString::fromUtf8("5 - A chave de cifra em ") + ToolSettings::filePath() +
             QString::fromUtf8(" tem de ter 9 letras maiúsculas: defina-a em [Encrypter] Key= com a chave das "
                               "outras aplicações da suite")},
        {FrameworkSettings::filePath(), modMain::Outcome::End, noMovements},
        {LogFolder::file("PosFramework.log"), modMain::Outcome::End, noMovements},
    };
    for (const Case& c : cases) {
        PosFramework::reset();
        notifier->shown.clear();
        QFile::remove(c.path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.path).path()));
        const WaitingPipe pipe(c.path);
        ASSERT_TRUE(pipe.made()) << c.path.toStdString();
        modMain::Outcome outcome = modMain::Outcome::Run;
        EXPECT_TRUE(pipe.runsWithoutWaiting([&] {
            outcome = runMain();
            modDunmereSpecifications::endApplication(); // writes the settings and the log
        })) << c.path.toStdString();
        EXPECT_EQ(outcome, c.outcome) << c.path.toStdString();
        ASSERT_EQ(notifier->shown.size(), 1) << c.path.toStdString();
        EXPECT_EQ(notifier->shown[0].text, c.message) << c.path.toStdString();
        EXPECT_TRUE(pipe.isPipe()) << c.path.toStdString();
        ASSERT_TRUE(QFile::remove(c.path));
        ToolSettings::setEncrypterKey("QWERTYUIO");
        FrameworkSettings::setValue("Transfer/PauseMs", 0);
    }
}

TEST_F(Main, EncipheredCentralConnectionIsReadThroughTheToolsEncrypter)
{
    const QString elsewhere = home.path() + "/elsewhere/Central.db";
    FrameworkSettings::setValue("Central/Connection", Encrypter().Encrypt(elsewhere));
    writeStore(offlinePath(), {movement("1")});
    EXPECT_EQ(runMain(), modMain::Outcome::Run);
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
    EXPECT_FALSE(QFileInfo::exists(centralPath()));
}

TEST_F(Main, CanWorkOfflineOnlyWithAnOfflineSetting)
{
    writeStore(offlinePath(), {});
    runMain();
    notifier->shown.clear();
    FrameworkSettings::setValue("Offline/Setting", "Local");
    EXPECT_TRUE(modMain::canWorkOffline());
    EXPECT_TRUE(notifier->shown.isEmpty());

    FrameworkSettings::setValue("Offline/Setting", "");
    EXPECT_FALSE(modMain::canWorkOffline());
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, QString::fromUtf8("Caldoria não está configurado para trabalhar em modo offline."));
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Critical);
    EXPECT_EQ(notifier->shown[0].title, "Caldoria Ketterby");
}

TEST_F(Main, EndApplicationTwiceRunsTheWholeShutdownTwice)
{
    writeStore(offlinePath(), {movement("1")});
    runMain();
    modDunmereSpecifications::endApplication();
    modDunmereSpecifications::endApplication();
    EXPECT_EQ(logCount("session closed"), 2);
    EXPECT_EQ(logCount("data manager closed"), 1); // the second time there is none left
    EXPECT_EQ(logCount("log closed"), 2);
}

// An exit() from inside the event loop (the display gone, say) must not tear the transfer
// window down after the toolkit's own statics.
TEST_F(Main, AnExitWithTheTransferWindowOpenEndsCleanly)
{
    // The child starts afresh with this environment: what an exit leaves to the system (the
    // font library's caches) is no leak of ours.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ScopedEnv noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
    writeStore(offlinePath(), {movement("1")});
    EXPECT_EXIT(
        {
            if (runMain() == modMain::Outcome::Run && modDunmereSpecifications::transferWindow())
                QTimer::singleShot(0, [] { std::exit(3); });
            QCoreApplication::exec();
        },
        ::testing::ExitedWithCode(3), "");
}
