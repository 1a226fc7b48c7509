#include "EngineFixture.h"
#include "ErrorOf.h"
#include "QueueLock.h"
#include "ScopedEnv.h"

#include "clsKeyValueList.h"

#include <QFile>

namespace {

using Events = QStringList;

void writeSettings(const QString& folder, const QByteArray& text)
{
    QFile f(folder + QStringLiteral("/Tessaly10.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

class SMSSenderTest : public EngineFixture {};

// Another program holds the queue file when the engine is made, beside it the record of a
// message sent before: the engine is made on the queue as it stands and, once the file is
// free, takes messages and stores the removal.
TEST_F(SMSSenderTest, MadeWhileAnotherProgramHoldsTheFileItTakesMessagesOnceItLetsGo)
{
    engine->Send("A", "a", at(9));
    engine->Send("B", "b", at(13));
    auto lock = std::make_unique<QueueLock>(queueFile());
    tick(); // A goes out; its removal is recorded
    engine->detachClient(&client);
    engine.reset();
    ASSERT_EQ(errorOf([&] { engine = makeEngine(); }), 0);
    engine->attachClient(&client);
    EXPECT_EQ(queuedPhones(), QStringList({"B"}));
    lock.reset();
    client.take();
    engine->Send("C", "c", at(9));
    EXPECT_EQ(client.take(), Events({"Queue 2"}));
    deviceCalls();
    tick();
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send C", "Close"}));
    EXPECT_EQ(QueueStore(queueFile()).count(), 1);
    EXPECT_FALSE(QFile::exists(folder() + "/" + Queue::removalsFileName()));
}

TEST_F(SMSSenderTest, MadeRunningWithTheDeviceOfTheSettings)
{
    EXPECT_EQ(client.events, Events()); // the engine's own start reaches no client
    EXPECT_EQ(engine->EngineStatus(), engineRunning);
    EXPECT_TRUE(engine->idleFormLoaded());
    EXPECT_EQ(devicesMade, 1);
    ASSERT_EQ(device->initSettings.size(), 1);
    const VariantList settings = device->initSettings[0].toArray();
    ASSERT_EQ(settings.size(), 4);
    EXPECT_EQ(settings[0].toString(), "");
    EXPECT_EQ(settings[1].toLong(), 1);
    EXPECT_EQ(settings[2].toLong(), 1);
    EXPECT_EQ(settings[3].toString(), "COM1, 9600");
    EXPECT_TRUE(QFile::exists(queueFile()));
}

TEST_F(SMSSenderTest, QueuedMessagesOutliveTheEngine)
{
    engine->StopEngine();
    engine->Send("A", "a", at(9));
    engine->detachClient(&client);
    engine.reset();
    engine = makeEngine();
    engine->attachClient(&client);
    EXPECT_EQ(engine->queueCount(), 1);
    client.take();
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 0", "Sent A a 0"}));
}

TEST_F(SMSSenderTest, LastClientLeavingWithTheTimerOffLetsTheProcessEnd)
{
    int released = 0;
    QObject scope;
    QObject::connect(&keepAlive, &KeepAlive::released, &scope, [&released] { ++released; });
    EXPECT_EQ(keepAlive.count(), 2); // the client and the engine's own hold
    engine->StopEngine();
    EXPECT_EQ(keepAlive.count(), 1);
    engine->Send("A", "a", at(9));
    EXPECT_TRUE(engine->idleFormLoaded());
    engine->detachClient(&client);
    EXPECT_FALSE(engine->idleFormLoaded());
    EXPECT_EQ(keepAlive.count(), 0);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(engine->queueCount(), 1); // the message waits in the file
}

TEST_F(SMSSenderTest, WithTheTimerOnTheHoldLastsToTheNextTick)
{
    int released = 0;
    QObject scope;
    QObject::connect(&keepAlive, &KeepAlive::released, &scope, [&released] { ++released; });
    engine->detachClient(&client);
    EXPECT_TRUE(engine->idleFormLoaded());
    EXPECT_EQ(keepAlive.count(), 1);
    tick();
    EXPECT_EQ(keepAlive.count(), 0);
    EXPECT_EQ(released, 1);
    engine->attachClient(&client); // TearDown detaches it
}

TEST_F(SMSSenderTest, EveryClientHearsEveryEvent)
{
    RecordingClient second;
    engine->attachClient(&second);
    engine->Send("A", "a", at(9));
    tick();
    const Events expected({"Queue 1", "DeviceInfo Maker", "Queue 0", "Sent A a 0"});
    EXPECT_EQ(client.take(), expected);
    EXPECT_EQ(second.take(), expected);
    engine->detachClient(&second);
}

TEST_F(SMSSenderTest, SendListIsAllOrNothing)
{
    clsKeyValueList list;
    list.add("1", "one");
    list.add(QString(26, QLatin1Char('9')), "too long");
    list.add("3", "three");
    EXPECT_EQ(errorOf([&] { engine->SendList(&list, at(9)); }), QueueStore::phoneTooLong);
    EXPECT_EQ(engine->queueCount(), 0);
    EXPECT_EQ(client.take(), Events());

    clsKeyValueList good;
    good.add("1", "one");
    good.add("1", "again");
    engine->SendList(&good, at(9));
    EXPECT_EQ(client.take(), Events({"Queue 2"}));
    EXPECT_EQ(engine->queueCount(), 2);
}

TEST_F(SMSSenderTest, SendListWithoutAListShowsTheIdleFormOnly)
{
    engine->StopEngine();
    client.take();
    engine->SendList(nullptr, at(9));
    EXPECT_TRUE(engine->idleFormLoaded());
    EXPECT_EQ(client.take(), Events());
}

TEST_F(SMSSenderTest, CountsBeyondSixteenBits)
{
    clsKeyValueList list;
    for (int i = 0; i < 40000; ++i)
        list.add(QString::number(i), "m");
    engine->SendList(&list, at(13));
    EXPECT_EQ(engine->queueCount(), 40000);
    EXPECT_EQ(client.take(), Events({"Queue 40000"}));
}

TEST_F(SMSSenderTest, SendRefusesALongPhoneAndABadDate)
{
    EXPECT_EQ(errorOf([&] { engine->Send(QString(26, QLatin1Char('1')), "x", at(9)); }), QueueStore::phoneTooLong);
    EXPECT_EQ(errorOf([&] { engine->Send("1", "x", Variant("no date")); }), VbError::TypeMismatch);
    engine->Send(QString(25, QLatin1Char('1')), "x", at(9));
    EXPECT_EQ(engine->queueCount(), 1);
}

TEST_F(SMSSenderTest, SetQueueItemsChecksEveryRowThenReplacesOnce)
{
    engine->Send("old", "o", at(9));
    client.take();
    const QList<QueueRow> bad = {QueueRow{0, "1", "a", 45000}, QueueRow{0, QString(30, QLatin1Char('2')), "b", 45000}};
    EXPECT_EQ(errorOf([&] { engine->SetQueueItems(bad); }), QueueStore::phoneTooLong);
    EXPECT_EQ(queuedPhones(), QStringList({"old"}));
    EXPECT_EQ(client.take(), Events());

    engine->SetQueueItems({QueueRow{0, "n2", "b", 45001}, QueueRow{0, "n1", "a", 45000}});
    EXPECT_EQ(client.take(), Events({"Queue 2"}));
    EXPECT_EQ(queuedPhones(), QStringList({"n1", "n2"}));

    engine->SetQueueItems({});
    EXPECT_EQ(client.take(), Events({"Queue 0"}));
}

TEST_F(SMSSenderTest, ClearWhileIdleKeepsTheTimerState)
{
    engine->ClearQueue(); // empty: nothing happens
    EXPECT_EQ(client.take(), Events());

    engine->Send("A", "a", at(9));
    engine->ClearQueue();
    EXPECT_EQ(engine->EngineStatus(), engineRunning);
    engine->StopEngine();
    engine->Send("B", "b", at(9));
    client.take();
    engine->ClearQueue();
    EXPECT_EQ(client.take(), Events({"Queue 0"}));
    EXPECT_EQ(engine->EngineStatus(), engineStopped);
}

TEST_F(SMSSenderTest, FailedClearReachesTheCallerAndKeepsTheTimer)
{
    engine->Send("A", "a", at(9));
    client.take();
    {
        QueueLock lock(queueFile());
        EXPECT_EQ(errorOf([&] { engine->ClearQueue(); }), 70);
    }
    EXPECT_EQ(client.take(), Events());
    EXPECT_EQ(engine->queueCount(), 1);
    EXPECT_EQ(engine->EngineStatus(), engineRunning);
}

TEST_F(SMSSenderTest, RestartWhileIdleRemakesTheDevice)
{
    const std::shared_ptr<FakeDevice> first = device;
    engine->Restart();
    EXPECT_EQ(client.take(), Events({"Status 0", "Status 1"}));
    EXPECT_EQ(first->calls, QStringList({"Release"}));
    EXPECT_EQ(devicesMade, 2);
}

TEST_F(SMSSenderTest, RestartWithAnUnknownDeviceTypeStaysStoppedWithTheOldDevice)
{
    writeSettings(folder(), "[SMSDevice]\nDeviceType=1\n");
    engine->Restart();
    EXPECT_EQ(client.take(), Events({"Status 0"}));
    EXPECT_EQ(engine->EngineStatus(), engineStopped);
    EXPECT_EQ(devicesMade, 1);
    device->testResult = -39;
    EXPECT_EQ(engine->TestDevice(), -39);
}

TEST_F(SMSSenderTest, TestDeviceWithoutADeviceAnswersUninitialized)
{
    writeSettings(folder(), "[SMSDevice]\nDeviceType=7\n");
    engine->detachClient(&client);
    engine.reset();
    engine = makeEngine();
    engine->attachClient(&client);
    EXPECT_EQ(devicesMade, 1); // only the first engine's
    EXPECT_EQ(engine->TestDevice(), ERR_DEVICE_UNITIALIZED);
    engine->Send("A", "a", at(9));
    client.take();
    tick(); // nothing to send through
    EXPECT_EQ(client.take(), Events());
    EXPECT_EQ(engine->queueCount(), 1);
}

TEST_F(SMSSenderTest, EndOfTheEngineReleasesDeviceAndHold)
{
    engine->detachClient(&client);
    engine.reset();
    EXPECT_EQ(device->calls, QStringList({"Release"}));
    EXPECT_EQ(keepAlive.count(), 0);
}

TEST(ProcessEngine, IsMadeOnlyWhenMakingItWorks)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        ScopedEnv blocked("XDG_DATA_HOME", blocker.fileName().toUtf8()); // no folder can be made below a file
        EXPECT_NE(errorOf([] { modSender::ensureSender(); }), 0);
        EXPECT_FALSE(modSender::senderMade());
    }
    ScopedEnv data("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    SMSSender& engine = modSender::ensureSender();
    EXPECT_TRUE(modSender::senderMade());
    EXPECT_EQ(&modSender::ensureSender(), &engine);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("data/Verno/Tessaly10/Tessaly10.dat"))));
    EXPECT_EQ(engine.EngineStatus(), engineRunning);
    engine.StopEngine();
}

} // namespace
