#include "ProgramHomeTest.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The service and the example host through the modem-simulator program, as the README has a
// user try them: the simulator's first line is the device, which goes to sms_host.py --device.
class ModemSimulatorProgramTest : public ProgramHomeTest {
protected:
    ModemSimulatorProgramTest() : ProgramHomeTest(QStringLiteral(TESSALY10_PROGRAM)) {}

    void SetUp() override
    {
        ProgramHomeTest::SetUp();
        modem.start(QStringLiteral(MODEM_SIMULATOR_PROGRAM), {});
        ASSERT_TRUE(eventually([&] { return modem.canReadLine(); }, 10000));
        device = QString::fromLocal8Bit(modem.readLine()).trimmed();
        ASSERT_TRUE(device.startsWith(QStringLiteral("/dev/pts/"))) << device.toStdString();
    }
    void TearDown() override
    {
        modem.kill();
        modem.waitForFinished();
    }

    // Runs the example host to its end; its output.
    QString send(const QString& text, int expectedExit)
    {
        QProcess host;
        host.start(QStringLiteral(PYTHON3), {QStringLiteral(SMS_HOST_EXAMPLE), QStringLiteral("+4917"), text,
                                             QStringLiteral("--device"), device + QStringLiteral(", 9600"),
                                             QStringLiteral("--timeout"), QStringLiteral("40")});
        EXPECT_TRUE(eventually([&] { return host.state() == QProcess::NotRunning; }, 60000));
        const QString out = QString::fromUtf8(host.readAllStandardOutput());
        EXPECT_EQ(host.exitCode(), expectedExit) << out.toStdString() << host.readAllStandardError().toStdString();
        return out;
    }
    // What the simulator printed, once it printed line.
    bool printed(const QString& line)
    {
        return eventually([&] {
            seen += QString::fromLocal8Bit(modem.readAllStandardOutput());
            return seen.contains(line);
        });
    }

    QProcess modem;
    QString device;
    QString seen;
};

TEST_F(ModemSimulatorProgramTest, TheExampleHostSendsThroughIt)
{
    const QString out = send(QStringLiteral("Hello through the simulator"), 0);
    EXPECT_TRUE(out.endsWith(QStringLiteral("sent\n"))) << out.toStdString();
    EXPECT_TRUE(printed(QStringLiteral("message 1 to +4917: \"Hello through the simulator\" -> +CMGS: 7 OK"))) << seen.toStdString();
}

// A text outside the GSM alphabet goes as UCS-2 in text mode: printed as it reads, not in hexadecimal.
TEST_F(ModemSimulatorProgramTest, PrintsAUcs2TextAsItReads)
{
    send(QStringLiteral("Olá, ação €"), 0);
    EXPECT_TRUE(printed(QStringLiteral("message 1 to +4917: \"Olá, ação €\" -> +CMGS: 7 OK"))) << seen.toStdString();
}

TEST_F(ModemSimulatorProgramTest, RefusesMessagesWhenToldOnItsInput)
{
    modem.write("refuse 500\n");
    ASSERT_TRUE(printed(QStringLiteral("messages are refused with +CMS ERROR: 500"))) << seen.toStdString();
    const QString out = send(QStringLiteral("Refused"), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("event SMSSentFailed [\"+4917\", \"Refused\","))) << out.toStdString();
    EXPECT_TRUE(printed(QStringLiteral("to +4917: \"Refused\" -> +CMS ERROR: 500"))) << seen.toStdString();

    modem.write("accept\n");
    ASSERT_TRUE(printed(QStringLiteral("messages are taken")));
    send(QStringLiteral("Taken"), 0);
    EXPECT_TRUE(printed(QStringLiteral("to +4917: \"Taken\" -> +CMGS: 7 OK"))) << seen.toStdString();
}

} // namespace
