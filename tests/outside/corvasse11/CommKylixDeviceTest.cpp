#include "CommKylixDevice.h"
#include "ModemSimulator.h"
#include "SubmitPdu.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {
std::unique_ptr<CommKylixDevice> deviceOn(const ModemSimulator& modem, const QString& pin = {})
{
    auto device = std::make_unique<CommKylixDevice>();
    device->setConnectionParameter(modem.connectionParameter());
    device->setPINCode(pin);
    device->commandTimeoutMs = 500;
    device->sendTimeoutMs = 1000;
    return device;
}

// A SIM that wants the PIN 1234.
void lock(ModemSimulator& modem)
{
    modem.setPin("1234");
    modem.setSimState("SIM PIN");
}

// Text beyond printable ASCII travels as UCS-2 in hexadecimal, the address with it.
QString fromUcs2Hex(const QByteArray& hex)
{
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(static_cast<char16_t>(hex.mid(i, 4).toUShort(nullptr, 16)));
    return text;
}
}

TEST(CommKylixDevice, SendsThroughTheModemAfterUnlockingTheSim)
{
    ModemSimulator modem;
    lock(modem);
    auto device = deviceOn(modem, QStringLiteral("1234"));
    EXPECT_EQ(device->sendText(QStringLiteral("+351912345678"), QStringLiteral("Olá")), CommDeviceError::Ok);
    ASSERT_EQ(modem.messages().size(), 1);
    EXPECT_EQ(fromUcs2Hex(modem.messages()[0].address), QStringLiteral("+351912345678"));
    EXPECT_EQ(fromUcs2Hex(modem.messages()[0].body), QStringLiteral("Olá"));
    EXPECT_TRUE(modem.commands().contains("AT+CMGF=1"));
}

TEST(CommKylixDevice, ATextTheServerAcceptsGoesOutWholeInLinkedParts)
{
    // 160 accented characters, as the intake allows: UCS-2 takes 67 of them a part.
    ModemSimulator modem;
    auto device = deviceOn(modem);
    const QString text = QString(160, QChar(0x00E7));
    EXPECT_EQ(device->sendText(QStringLiteral("+351 912 345 678"), text), CommDeviceError::Ok);
    ASSERT_EQ(modem.messages().size(), 3);
    QString joined;
    for (const ModemSimulator::Message& part : modem.messages()) {
        const SubmitPdu pdu = SubmitPdu::decode(part.body);
        ASSERT_TRUE(pdu.error.isEmpty()) << qPrintable(pdu.error);
        EXPECT_EQ(pdu.address, QByteArray("351912345678"));
        EXPECT_EQ(pdu.count, 3);
        joined += pdu.text;
    }
    EXPECT_EQ(joined, text);
}

TEST(CommKylixDevice, ConnectionFailuresAreCodesNeverSuccess)
{
    ModemSimulator locked;
    lock(locked);
    EXPECT_EQ(deviceOn(locked, QStringLiteral("9999"))->connectDevice(), CommDeviceError::PinRefused);
    EXPECT_EQ(deviceOn(locked)->connectDevice(), CommDeviceError::PinRefused);

    ModemSimulator silent;
    silent.setSilent(true);
    auto mute = deviceOn(silent);
    mute->commandTimeoutMs = 200;
    EXPECT_EQ(mute->sendText(QStringLiteral("912345678"), QStringLiteral("x")), CommDeviceError::NoAnswer);
    EXPECT_FALSE(mute->isConnected());

    CommKylixDevice absent;
    absent.setConnectionParameter(QStringLiteral("/dev/no-such-modem, 9600"));
    EXPECT_EQ(absent.connectDevice(), CommDeviceError::PortNotOpened);
    absent.setConnectionParameter(QStringLiteral("/dev/null, 9600"));
    EXPECT_EQ(absent.connectDevice(), CommDeviceError::PortNotOpened) << "not a terminal";
    absent.setConnectionParameter(QStringLiteral("COM1"));
    EXPECT_EQ(absent.connectDevice(), CommDeviceError::BadParameter);
    absent.setConnectionParameter(QStringLiteral("COM1, 9600"));
    absent.setConnectionProtocol(2);
    EXPECT_EQ(absent.connectDevice(), CommDeviceError::NotSupported);
}

TEST(CommKylixDevice, OnlyASimThatWantsAPinIsAPinRefusal)
{
    // What the modem answers to the SIM's state while the device connects.
    struct Case {
        QList<QByteArray> answer;
        int expected;
    };
    for (const Case& c : { Case { { "+CPIN: SIM PUK", "OK" }, CommDeviceError::PinRefused },
                           Case { { "+CPIN: PH-NET PIN", "OK" }, CommDeviceError::PinRefused },
                           Case { { "+CME ERROR: 10", }, CommDeviceError::PinRefused },
                           Case { { "\x7f#~@!x", "OK" }, CommDeviceError::NoAnswer },
                           Case { { "+CPIN: \x01\x02?", "OK" }, CommDeviceError::NoAnswer },
                           Case { { "OK" }, CommDeviceError::NoAnswer } }) {
        ModemSimulator modem;
        modem.setAnswer("AT+CPIN?", c.answer);
        auto device = deviceOn(modem);
        EXPECT_EQ(device->connectDevice(), c.expected) << c.answer.join('|').toStdString();
        EXPECT_FALSE(device->isConnected());
    }
}

TEST(CommKylixDevice, OutsideTextNeverBecomesACommand)
{
    ModemSimulator modem;
    lock(modem);
    auto device = deviceOn(modem, QStringLiteral("1234\"\r\nAT+CFUN=0"));
    EXPECT_EQ(device->connectDevice(), CommDeviceError::PinRefused);
    for (const QByteArray& command : modem.commands())
        EXPECT_FALSE(command.contains("CFUN")) << command.constData();

    ModemSimulator open;
    auto sender = deviceOn(open);
    EXPECT_EQ(sender->sendText(QStringLiteral("912\";AT"), QStringLiteral("x")), CommDeviceError::BadNumber);
    EXPECT_EQ(sender->sendText(QStringLiteral("912345678"), QStringLiteral("a\x1a" "AT+CFUN=0")),
              CommDeviceError::BadText);
    EXPECT_TRUE(open.messages().isEmpty());
}

TEST(CommKylixDevice, ANumberAsTypedGoesOutAsItsDigits)
{
    struct Case {
        const char* typed;
        const char* sent; // empty: refused as no number
    };
    ModemSimulator modem;
    auto device = deviceOn(modem);
    for (const Case& c : { Case { " 912345678 ", "912345678" }, Case { "912 345 678", "912345678" },
                           Case { "+351 (91) 234-5678", "+351912345678" }, Case { "91.234/5678", "912345678" },
                           Case { "912 ABC", "" }, Case { " - ", "" }, Case { "+ 351", "+351" } }) {
        const qsizetype before = modem.messages().size();
        const int result = device->sendText(QString::fromLatin1(c.typed), QStringLiteral("x"));
        if (*c.sent) {
            EXPECT_EQ(result, CommDeviceError::Ok) << c.typed;
            ASSERT_EQ(modem.messages().size(), before + 1) << c.typed;
            EXPECT_EQ(modem.messages().last().address, QByteArray(c.sent)) << c.typed;
        } else {
            EXPECT_EQ(result, CommDeviceError::BadNumber) << c.typed;
            EXPECT_EQ(modem.messages().size(), before) << c.typed;
        }
    }
}

TEST(CommKylixDevice, RefusedMessageAndDeviceTest)
{
    ModemSimulator modem;
    modem.setSendAnswer({"+CMS ERROR: 500"});
    modem.setAnswer("AT+CGMI", {"Simulated", "OK"});
    auto device = deviceOn(modem);
    EXPECT_EQ(device->sendText(QStringLiteral("912345678"), QStringLiteral("x")), CommDeviceError::SendRefused);
    QStringList info;
    EXPECT_EQ(device->testDevice(info), CommDeviceError::Ok);
    ASSERT_EQ(info.size(), 10);
    EXPECT_EQ(info[0], QStringLiteral("Simulated"));
    EXPECT_FALSE(device->isConnected());
}

TEST(CommKylixDevice, ConnectionParameters)
{
    struct Case {
        const char* parameter;
        bool ok;
        const char* path;
        int baud;
    };
    for (const Case& c : { Case { "COM1, 9600", true, "/dev/ttyS0", 9600 }, Case { "com3,115200", true, "/dev/ttyS2", 115200 },
                           Case { "/dev/ttyUSB0, 19200", true, "/dev/ttyUSB0", 19200 },
                           Case { "/dev/../etc/passwd, 9600", false, "", 0 }, Case { "ttyUSB0, 9600", false, "", 0 },
                           Case { "COM1, fast", false, "", 0 } }) {
        QString path;
        int baud = 0;
        EXPECT_EQ(CommKylixDevice::parseParameter(QString::fromLatin1(c.parameter), path, baud), c.ok) << c.parameter;
        if (c.ok) {
            EXPECT_EQ(path, QString::fromLatin1(c.path));
            EXPECT_EQ(baud, c.baud);
        }
    }
}

TEST(CommKylixDevice, ATestWhileASendWaitsAnswersTheDevicesValues)
{
    ModemSimulator modem;
    modem.setSendDelay(800);
    modem.setAnswer("AT+CGMI", {"Simulated", "OK"});
    auto device = deviceOn(modem);
    int tested = 0;
    QStringList info;
    QTimer::singleShot(300, [&] {
        EXPECT_TRUE(device->isBusy()) << "the send still waits";
        tested = device->testDevice(info);
    });
    EXPECT_EQ(device->sendText(QStringLiteral("912345678"), QStringLiteral("slow")), CommDeviceError::Ok);
    EXPECT_EQ(tested, CommDeviceError::Ok);
    ASSERT_EQ(info.size(), 10);
    EXPECT_EQ(info[0], QStringLiteral("Simulated"));
    EXPECT_TRUE(device->isConnected()) << "the send's connection stays the send's";
}
