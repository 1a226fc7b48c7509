#include "CommFileServer.h"
#include "SMSService.h"
#include "ServerFixture.h"

#include <QDir>
#include <QFile>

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
