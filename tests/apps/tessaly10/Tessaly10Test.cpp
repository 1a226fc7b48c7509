#include "AutomationClient.h"
#include "ClassRecord.h"
#include "ModemSimulator.h"
#include "ProgramHomeTest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Arrays compare value by value, kinds included.
::testing::AssertionResult same(const Variant& actual, const Variant& expected)
{
    if (actual.identical(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.debugText().toStdString() << " is not " << expected.debugText().toStdString();
}

const QString program = QStringLiteral(TESSALY10_PROGRAM);
const QString progId = QStringLiteral("Tessaly10.SMSManager");

// One client's object and the events it heard, one line each.
struct Client {
    std::shared_ptr<RemoteObject> object = AutomationClient::create(progId);
    QStringList events;

    Client()
    {
        object->setEventHandler([this](const QString& name, const VariantList& args) {
            QStringList parts{name};
            for (const Variant& a : args)
                parts << a.toString();
            events << parts.join(QLatin1Char(' '));
        });
    }
    bool heard(const QString& event) { return eventually([&] { return events.contains(event); }); }
};

// The program in a home of its own: data, runtime folder, class record.
class Tessaly10Test : public ProgramHomeTest {
protected:
    Tessaly10Test() : ProgramHomeTest(program) {}

    bool serverEnded()
    {
        const QString path = home.filePath("runtime/Verno/tessaly10.lock");
        QLockFile lock(path);
        lock.setStaleLockTime(0);
        return eventually([&] { return !QFile::exists(path) || lock.tryLock(0); }, 20000);
    }
};

TEST_F(Tessaly10Test, RegistersItsMultiUseClass)
{
    const std::optional<ClassRecord> record = ClassRecord::find(progId);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->instancing, Instancing::MultiUse);
    EXPECT_EQ(record->classId, "{51FCE870-6EDA-4FAD-9958-B44DC516807A}");
    EXPECT_EQ(QFileInfo(record->executable).fileName(), "tessaly10");
    EXPECT_FALSE(ClassRecord::find("Tessaly10.ServiceDefines"));
}

TEST_F(Tessaly10Test, TwoClientsShareOneEngineThatSendsThroughTheModem)
{
    ModemSimulator modem;
    {
        Client a, b;
        EXPECT_EQ(a.object->call("queueCount").toLong(), 0);
        EXPECT_TRUE(same(a.object->call("GetDeviceSettings"),
                         Variant(VariantList{Variant(0), Variant(""), Variant(1), Variant(1), Variant("COM1, 9600")})));

        VariantList settings{Variant(VariantList{Variant(0), Variant(""), Variant(1), Variant(1),
                                                 Variant(QStringLiteral("  %1 ").arg(modem.connectionParameter()))})};
        EXPECT_TRUE(a.object->callByRef("SetDeviceSettings", settings).toBool());
        EXPECT_TRUE(same(b.object->call("GetDeviceSettings"), Variant(VariantList{Variant(0), Variant(""), Variant(1), Variant(1),
                                                                                   Variant(modem.connectionParameter())})));

        a.object->call("RestartService"); // takes the new settings
        EXPECT_TRUE(b.heard("EngineStatus 1"));

        EXPECT_EQ(b.object->call("TestDevice").toLong(), 1);
        EXPECT_TRUE(a.heard("DeviceInfo Maker Inc. M1 351234567890123 Net, Inc. 80 20 1.0.7 24/05/10,12:00:00+08 +4917100 Hardware 2"));

        const Variant due = Variant::fromDateTime(QDateTime::currentDateTime().addSecs(-60));
        a.object->call("Send", {Variant("+4917"), Variant("Hello"), due});
        EXPECT_TRUE(a.heard("SMSQueueChanged 1"));
        EXPECT_TRUE(b.heard("SMSQueueChanged 1"));
        EXPECT_TRUE(a.heard("SMSSent +4917 Hello 0"));
        EXPECT_TRUE(b.heard("SMSSent +4917 Hello 0"));
        ASSERT_EQ(modem.messages().size(), 1);
        EXPECT_EQ(modem.messages()[0].body, "Hello");
        EXPECT_EQ(a.object->call("queueCount").toLong(), 0);
    }
    EXPECT_TRUE(serverEnded());
}

TEST_F(Tessaly10Test, QueuedMessagesWaitInTheFileForTheNextStart)
{
    const Variant later = Variant::fromDateTime(QDateTime::currentDateTime().addDays(1));
    {
        Client a;
        a.object->call("Send", {Variant("+4917"), Variant("Tomorrow"), later});
    }
    EXPECT_TRUE(serverEnded());
    Client again;
    const VariantList items = again.object->call("GetQueueItems").toArray();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].toArray()[2].toString(), "Tomorrow");
    again.object->call("ClearQueue");
    again.object->release();
    EXPECT_TRUE(serverEnded());
}

} // namespace

// A client arriving while the service ends starts a new one as soon as the lock is free:
// by then the ending one has closed the queue file (its log goes with the last connection).
TEST_F(Tessaly10Test, TheQueueIsClosedBeforeTheLockIsReleased)
{
    const QString wal = home.filePath("data/Verno/Tessaly10/Tessaly10.dat-wal");
    for (int round = 0; round < 3; ++round) {
        {
            Client a;
            a.object->call("queueCount");
            ASSERT_TRUE(QFile::exists(wal)) << "the queue is open";
        }
        QLockFile lock(home.filePath("runtime/Verno/tessaly10.lock"));
        lock.setStaleLockTime(0);
        const QDeadlineTimer deadline(20000);
        while (!lock.tryLock(0))
            ASSERT_FALSE(deadline.hasExpired());
        EXPECT_FALSE(QFile::exists(wal)) << "round " << round;
    }
}
