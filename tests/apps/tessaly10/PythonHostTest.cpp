#include "ModemSimulator.h"
#include "ProgramHomeTest.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The example host of docs/automation.md, run against the real service and a modem: if the
// document and the example drift from the protocol, this fails.
class PythonHostTest : public ProgramHomeTest {
protected:
    PythonHostTest() : ProgramHomeTest(QStringLiteral(TESSALY10_PROGRAM)) {}
};

TEST_F(PythonHostTest, QueuesAMessageAndHearsItSent)
{
    ModemSimulator modem;
    QProcess host;
    host.start(QStringLiteral(PYTHON3), {QStringLiteral(SMS_HOST_EXAMPLE), QStringLiteral("+4917"),
                                         QStringLiteral("Hello from Python"), QStringLiteral("--device"),
                                         modem.connectionParameter(), QStringLiteral("--timeout"), QStringLiteral("30")});
    ASSERT_TRUE(host.waitForFinished(60000));
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    const QString err = QString::fromUtf8(host.readAllStandardError());
    EXPECT_EQ(host.exitCode(), 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("event EngineStatus [1]"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("event SMSQueueChanged [1]"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("event SMSSent [\"+4917\", \"Hello from Python\", 0]"))) << out.toStdString();
    EXPECT_TRUE(out.endsWith(QStringLiteral("sent\n")));
    ASSERT_EQ(modem.messages().size(), 1);
    EXPECT_EQ(modem.messages()[0].body, "Hello from Python");
}

TEST_F(PythonHostTest, AnUnregisteredClassIsTheClientLibrarysError429)
{
    QDir(home.filePath("data/Verno/automation")).removeRecursively();
    QProcess host;
    host.start(QStringLiteral(PYTHON3), {QStringLiteral(SMS_HOST_EXAMPLE), QStringLiteral("+4917"), QStringLiteral("x")});
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitCode(), 3);
    EXPECT_TRUE(host.readAllStandardError().startsWith("error 429 (Tessaly10.SMSManager)"));
}

} // namespace
