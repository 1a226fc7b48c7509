#include "CommFileServer.h"
#include "CommSMSManager.h"
#include "SMSService.h"
#include "ServerFixture.h"
#include "WaitingPipe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QTcpSocket>

TEST_F(ServerFixture, WithoutSettingsTheDeviceGetsTheDefaults)
{
    SMSService service(settings);
    EXPECT_EQ(service.DeviceKylx->PINCode(), QString());
    EXPECT_EQ(service.DeviceKylx->ConnectionMode(), 1);
    EXPECT_EQ(service.DeviceKylx->ConnectionProtocol(), 1);
    EXPECT_EQ(service.DeviceKylx->ConnectionParameter(), QStringLiteral("COM1, 9600"));
    EXPECT_EQ(service.DeviceSender, std::static_pointer_cast<CommSMSDevice>(service.DeviceKylx));
    EXPECT_FALSE(service.SMSFileManager->isRunning()) << "no folder";
    EXPECT_TRUE(service.SMSManager->Logger()->LogFile().endsWith(QStringLiteral("/Verno/Pellary.log")));
}

TEST_F(ServerFixture, StoredSettingsStartBothServersAndTheEndStopsThem)
{
    const quint16 port = freePort();
    const QString folder = home.filePath("queue");
    QDir().mkpath(folder);
    settings.setText("Kylix", "ConnectionMode", "3");
    settings.setText("Kylix", "ConnectionProtocol", "x");
    settings.setText("Kylix", "ConnectionParameter", "/dev/ttyUSB0, 115200");
    settings.setText("TcpServer", "Port", QString::number(port));
    settings.setText("FileServer", "QueueLocation", folder);
    std::weak_ptr<CommServer> files;
    {
        SMSService service(settings);
        EXPECT_EQ(service.DeviceKylx->ConnectionMode(), 3);
        EXPECT_EQ(service.DeviceKylx->ConnectionProtocol(), 1) << "not a whole number: the default";
        EXPECT_TRUE(service.SMSTcpServer->isRunning());
        EXPECT_FALSE(portIsFree(port));
        EXPECT_TRUE(service.SMSFileManager->isRunning());
        files = service.SMSFileManager;
    }
    EXPECT_TRUE(portIsFree(port));
    EXPECT_TRUE(files.expired());
}

TEST_F(ServerFixture, PinIsStoredProtectedAndAnOldPlainPinStillReads)
{
    ASSERT_TRUE(settings.setPin(QStringLiteral("4321")));
    QFile ini(ServerSettings::defaultPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("4321"));
    EXPECT_EQ(settings.pin(), QStringLiteral("4321"));
    EXPECT_EQ(SMSService(settings).DeviceKylx->PINCode(), QStringLiteral("4321"));

    settings.setText("Kylix", "PINCode", "1111");
    EXPECT_EQ(settings.pin(), QStringLiteral("1111"));
}

TEST_F(ServerFixture, APinThatCannotBeProtectedIsNotSaved)
{
    ASSERT_TRUE(settings.setText("Kylix", "ConnectionMode", "1"));
    // The key file's folder is a file: no key can be made.
    QDir().mkpath(home.filePath("data"));
    QFile blocker(home.filePath("data/Verno"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(settings.setPin(QStringLiteral("4321")));
    EXPECT_EQ(settings.text("Kylix", "PINCode", QStringLiteral("none")), QStringLiteral("none"));
}

// A pipe in place of the settings file would hold the program at its start, waiting for a
// writer: it reads as a file that cannot be read, every setting its default, and is not written.
TEST_F(ServerFixture, APipeInPlaceOfTheSettingsFileReadsAsMissingAndIsNotWritten)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings.path()).path()));
    const WaitingPipe pipe(settings.path());
    ASSERT_TRUE(pipe.made());
    QString parameter;
    int mode = 0;
    bool written = true;
    EXPECT_TRUE(pipe.runsWithoutWaiting([&] {
        parameter = settings.text("Kylix", "ConnectionParameter", "COM1, 9600");
        mode = settings.number("Kylix", "ConnectionMode", 1);
        written = settings.setText("Kylix", "ConnectionMode", "2");
    }));
    EXPECT_EQ(parameter, "COM1, 9600");
    EXPECT_EQ(mode, 1);
    EXPECT_FALSE(written);
    EXPECT_TRUE(pipe.isPipe());
}

TEST_F(ServerFixture, ListenAddressSecretAndQueueCapComeFromTheSettings)
{
    {
        SMSService service(settings);
        EXPECT_EQ(service.SMSManager->maxQueued, 10000);
        EXPECT_TRUE(CommSMSManager::defaultQueueFile().startsWith(home.filePath("data")));
        EXPECT_EQ(settings.listenAddress(), QHostAddress(QHostAddress::LocalHost)) << "loopback unless set";
    }
    settings.setText("TcpServer", "ListenAddress", "no address");
    EXPECT_EQ(settings.listenAddress(), QHostAddress(QHostAddress::LocalHost));
    settings.setText("TcpServer", "ListenAddress", " 0.0.0.0 ");
    EXPECT_EQ(settings.listenAddress(), QHostAddress(QHostAddress::AnyIPv4));
    settings.setText("Queue", "MaxMessages", "3");
    EXPECT_EQ(SMSService(settings).SMSManager->maxQueued, 3);
    // A cap of no message at all would refuse every message as "the queue is full".
    for (const char* none : { "0", "-5" }) {
        settings.setText("Queue", "MaxMessages", none);
        EXPECT_EQ(SMSService(settings).SMSManager->maxQueued, 10000) << none;
    }

    QHostAddress network;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            network = a;
    if (network.isNull())
        GTEST_SKIP() << "this machine has no address besides loopback";
    const quint16 port = freePort();
    settings.setText("TcpServer", "Port", QString::number(port));
    settings.setText("TcpServer", "Secret", "shop secret");
    SMSService service(settings);
    QTcpSocket client;
    client.connectToHost(network, port);
    ASSERT_TRUE(client.waitForConnected(2000));
    client.write("{\"secret\":\"shop secret\"}\n");
    for (int i = 0; i < 200 && !client.canReadLine(); ++i) {
        QCoreApplication::processEvents();
        client.waitForReadyRead(10);
    }
    EXPECT_EQ(client.readLine().trimmed(), QByteArray("{\"ok\":true}"));
}
