#include "ScopedEnv.h"
#include "SecretProtector.h"
#include "TestPrinting.h"
#include "modSender.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DeviceSettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("Tessaly10"));
    QString file = folder + QStringLiteral("/Tessaly10.ini");
    ScopedEnv dataHome{"XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8()}; // the PIN's key file

    void store(const QByteArray& text)
    {
        QDir().mkpath(folder);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray stored() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    DeviceSettingsType load()
    {
        DeviceSettingsType settings;
        EXPECT_TRUE(modSender::loadDeviceSettings(settings, folder));
        return settings;
    }
};

DeviceSettingsType settingsOf(qint32 type, const char* pin, qint32 mode, qint32 protocol, const char* parameter)
{
    return DeviceSettingsType{static_cast<DeviceTypeEnum>(type), QString::fromUtf8(pin), mode, protocol,
                              QString::fromUtf8(parameter)};
}

TEST_F(DeviceSettingsTest, MissingFileGivesTheDefaultsAndCreatesNothing)
{
    EXPECT_EQ(load(), settingsOf(0, "", 1, 1, "COM1, 9600"));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(DeviceSettingsTest, StoredTextsAndTheValuesRead)
{
    const struct {
        const char* text;
        DeviceSettingsType expected;
    } cases[] = {
        {"[SMSDevice]\n", settingsOf(0, "", 1, 1, "COM1, 9600")},
        {"[SMSDevice]\nConnectionMode=\n", settingsOf(0, "", 0, 1, "COM1, 9600")}, // empty is not missing
        {"[SMSDevice]\nConnectionMode=2abc\n", settingsOf(0, "", 2, 1, "COM1, 9600")},
        {"[SMSDevice]\nConnectionMode=abc\n", settingsOf(0, "", 0, 1, "COM1, 9600")},
        {"[SMSDevice]\nConnectionMode=2.5\nConnectionProtocol=3.5\n", settingsOf(0, "", 2, 4, "COM1, 9600")},
        {"[SMSDevice]\nConnectionMode=-1.5\nConnectionProtocol=&H10\n", settingsOf(0, "", -2, 16, "COM1, 9600")},
        {"[SMSDevice]\nConnectionMode=1 2\n", settingsOf(0, "", 12, 1, "COM1, 9600")},
        {"[SMSDevice]\nConnectionMode=99999999999\nConnectionProtocol=1e400\n", settingsOf(0, "", 1, 1, "COM1, 9600")},
        {"[SMSDevice]\nConnectionMode=2147483647\nConnectionProtocol=-2147483648\n",
         settingsOf(0, "", 2147483647, -2147483648, "COM1, 9600")},
        {"[smsdevice]\ndevicetype=3\nPINCODE=1234\nconnectionparameter=\"COM2, 19200\"\n",
         settingsOf(3, "1234", 1, 1, "COM2, 19200")}, // a plain PIN of an older file
        {"[SMSDevice]\nConnectionParameter=\n", settingsOf(0, "", 1, 1, "")},
        {"[Other]\nConnectionMode=5\n", settingsOf(0, "", 1, 1, "COM1, 9600")},
    };
    for (const auto& c : cases) {
        store(c.text);
        EXPECT_EQ(load(), c.expected) << c.text;
    }
}

TEST_F(DeviceSettingsTest, LongValueReadsAsItsFirst511Characters)
{
    store("[SMSDevice]\nConnectionParameter=" + QByteArray(600, 'p') + "\n");
    EXPECT_EQ(load().ConnectionParameter, QString(511, QLatin1Char('p')));
}

TEST_F(DeviceSettingsTest, WrittenTrimmedWithThePinProtected)
{
    ASSERT_TRUE(modSender::saveDeviceSettings(settingsOf(0, " 4711 ", 2, 3, "  /dev/ttyUSB0, 115200  "), folder));
    const QByteArray text = stored();
    EXPECT_FALSE(text.contains("4711"));
    EXPECT_TRUE(text.contains("ConnectionParameter=/dev/ttyUSB0, 115200\n"));
    EXPECT_TRUE(text.startsWith("[SMSDevice]\nDeviceType=0\nConnectionMode=2\nConnectionProtocol=3\nPINCode=$sb1$"));
    EXPECT_EQ(load(), settingsOf(0, "4711", 2, 3, "/dev/ttyUSB0, 115200"));

    ASSERT_TRUE(modSender::saveDeviceSettings(settingsOf(0, "", 1, 1, "COM1, 9600"), folder));
    EXPECT_TRUE(stored().contains("PINCode=\n")); // no PIN stays empty
}

TEST_F(DeviceSettingsTest, PinThatWillNotOpenReadsAsEmpty)
{
    ASSERT_TRUE(modSender::saveDeviceSettings(settingsOf(0, "4711", 1, 1, "COM1"), folder));
    QFile::remove(SecretProtector::defaultKeyFile()); // another user's key, in effect
    EXPECT_EQ(load().PINCode, "");
}

TEST_F(DeviceSettingsTest, EveryWriteIsTriedAndOneFailureMakesItFalse)
{
    store("[SMSDevice]\nConnectionMode=9\n");
    EXPECT_FALSE(modSender::saveDeviceSettings(settingsOf(1, "", 2, 3, "COM1\n[Injected]"), folder));
    EXPECT_EQ(load(), settingsOf(1, "", 2, 3, "COM1, 9600"));
    EXPECT_FALSE(stored().contains("Injected"));
}

} // namespace
