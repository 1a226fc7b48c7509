#include "RecoveryFixture.h"

#include "Encrypter.h"
#include "WaitWindow.h"
#include "frmOfflineDataRecover.h"

#include <QFileInfo>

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
    // The central connection is kept enciphered, but the key setting is broken.
    FrameworkSettings::setValue("Central/Connection", Encrypter().Encrypt(centralPath()));
    ToolSettings::setEncrypterKey("short");
    EXPECT_EQ(runMain(), modMain::Outcome::Abort);
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Exclamation);
    EXPECT_EQ(notifier->shown[0].title, "Caldoria");
    EXPECT_TRUE(notifier->shown[0].text.startsWith("5-The encrypter key"));
    EXPECT_TRUE(notifier->shown[0].text.endsWith("\r\nLine number:46\r\n<modMain:Main>"));
    EXPECT_TRUE(frameworkShutDown());
    EXPECT_EQ(notifier->busyStates.last(), false);
}

TEST_F(Main, EncipheredCentralConnectionIsReadThroughTheToolsEncrypter)
{
    const QString elsewhere = home.path() + "/elsewhere/Central.json";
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
