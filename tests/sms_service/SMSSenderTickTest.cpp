#include "DeviceKylix.h"
#include "EngineFixture.h"
#include "ErrorOf.h"
#include "ModemSimulator.h"
#include "QueueLock.h"
#include "modSender.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <optional>


namespace {

using Events = QStringList;

class TickTest : public EngineFixture {};

TEST_F(TickTest, SendsEveryDueMessageEarliestFirst)
{
    engine->Send("A", "a", at(10));
    engine->Send("B", "b", at(9));
    engine->Send("C", "c", at(9)); // same time as B, queued later
    client.take();
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 2", "Sent B b 2", "Queue 1", "Sent C c 1", "Queue 0",
                                     "Sent A a 0"}));
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send B", "Send C", "Send A", "Close"}));
    EXPECT_EQ(yields, 3);
    EXPECT_FALSE(engine->idleFormLoaded());
    EXPECT_FALSE(engine->Processing());
}

TEST_F(TickTest, StopsAtTheFirstMessageNotYetDue)
{
    engine->Send("later", "x", at(13));
    client.take();
    tick();
    EXPECT_EQ(client.take(), Events());
    EXPECT_EQ(deviceCalls(), QStringList()); // nothing due: the device is not opened

    engine->Send("now", "y", at(11));
    client.take();
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 1", "Sent now y 1"}));
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send now", "Close"}));
    EXPECT_EQ(queuedPhones(), QStringList({"later"}));

    clock = clock.addSecs(3600);
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 0", "Sent later x 0"}));
}

TEST_F(TickTest, DeviceThatWillNotOpenLeavesTheMessagesQueued)
{
    device->opens = false;
    engine->Send("A", "a", at(9));
    client.take();
    tick();
    EXPECT_EQ(client.take(), Events({"Warning -39 ''"}));
    EXPECT_EQ(deviceCalls(), QStringList({"Open"}));
    EXPECT_EQ(engine->queueCount(), 1);
}

// A and B due, a device that opens but never sends.
TEST_F(TickTest, RetryRuleGivesUpOneMessageAtATime)
{
    device->sendsAlways = false;
    engine->Send("A", "a", at(9));
    engine->Send("B", "b", at(10));
    client.take();

    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Warning -20 ''", "Warning -20 ''", "Warning -20 ''"}));
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send A", "Send A", "Send A", "Close"}));
    EXPECT_TRUE(engine->retryPending());
    EXPECT_TRUE(engine->idleFormLoaded()); // the retry keeps the process

    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Warning -20 ''", "Queue 1", "Failed A a -20", "Warning -20 ''",
                                     "Warning -20 ''"}));
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send A", "Send B", "Send B", "Close"}));
    EXPECT_TRUE(engine->idleFormLoaded());

    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Warning -20 ''", "Queue 0", "Failed B b -20"}));
    EXPECT_FALSE(engine->retryPending());
    EXPECT_FALSE(engine->idleFormLoaded());
}

TEST_F(TickTest, SuccessAfterThreeFailuresClearsThePendingRetry)
{
    device->sendsAlways = false;
    device->sendResults = {false, false, false, true};
    engine->Send("A", "a", at(9));
    engine->Send("B", "b", at(10));
    tick();
    ASSERT_TRUE(engine->retryPending());
    client.take();
    tick();
    // the success resets the count, so B gets three attempts again
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 1", "Sent A a 1", "Warning -20 ''", "Warning -20 ''",
                                     "Warning -20 ''"}));
    EXPECT_TRUE(engine->retryPending());
}

TEST_F(TickTest, TickDuringTheYieldDoesNothing)
{
    engine->Send("A", "a", at(9));
    engine->Send("B", "b", at(9));
    client.take();
    atYield = {[this] {
        const bool loaded = engine->idleFormLoaded();
        tick();
        EXPECT_EQ(engine->idleFormLoaded(), loaded);
        EXPECT_TRUE(engine->Processing());
    }};
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 1", "Sent A a 1", "Queue 0", "Sent B b 0"}));
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send A", "Send B", "Close"}));
}

TEST_F(TickTest, DefaultYieldServesWaitingClientCalls)
{
    engine->detachClient(&client);
    engine = makeEngine(false);
    engine->attachClient(&client);
    engine->Send("A", "a", at(9));
    engine->Send("B", "b", at(9));
    client.take();
    QObject scope;
    QTimer::singleShot(0, &scope, [this] { engine->ClearQueue(); }); // a call waiting in the event loop
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 1", "Sent A a 1", "Queue 0"}));
}

TEST_F(TickTest, ClearDuringATickHappensAtItsEnd)
{
    engine->Send("A", "a", at(9));
    engine->Send("B", "b", at(9));
    engine->Send("C", "c", at(9));
    client.take();
    atYield = {[this] {
        engine->ClearQueue();
        EXPECT_EQ(engine->queueCount(), 2); // not yet
    }};
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 2", "Sent A a 2", "Queue 0"}));
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send A", "Close"}));
    EXPECT_EQ(engine->EngineStatus(), engineRunning);
    EXPECT_EQ(QFile::exists(queueFile()), true);
}

TEST_F(TickTest, RestartDuringATickRemakesTheDeviceAtItsEnd)
{
    engine->Send("A", "a", at(9));
    engine->Send("B", "b", at(9));
    client.take();
    atYield = {[this] {
        engine->Restart();
    }};
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 1", "Sent A a 1", "Status 0", "Status 1"}));
    EXPECT_EQ(devicesMade, 2);
    EXPECT_EQ(engine->EngineStatus(), engineRunning);
    EXPECT_FALSE(engine->idleFormLoaded());
    EXPECT_EQ(engine->queueCount(), 1);
}

TEST_F(TickTest, ClearThenRestartWhenBothWereAskedFor)
{
    engine->Send("A", "a", at(9));
    engine->Send("B", "b", at(9));
    client.take();
    atYield = {[this] {
        engine->Restart();
        engine->ClearQueue();
    }};
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 1", "Sent A a 1", "Status 0", "Queue 0", "Status 1"}));
}

TEST_F(TickTest, StopDuringATickEndsTheLoopAndStartClearsTheRequest)
{
    engine->Send("A", "a", at(9));
    engine->Send("B", "b", at(9));
    engine->Send("C", "c", at(9));
    client.take();
    atYield = {[this] { engine->StopEngine(); }};
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 2", "Sent A a 2", "Status 0"}));
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send A", "Close"}));

    atYield = {[] {}, [] {}, [this] { engine->StopEngine(); }, [this] { engine->StartEngine(); }};
    yields = 0;
    tick();
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send B", "Send C", "Close"}));
}

// The row that was sent is removed, though a client queued an earlier one meanwhile.
TEST_F(TickTest, RemovesTheMessageThatWasSent)
{
    engine->Send("A", "a", at(10));
    device->duringSend = [this](const QString& phone) {
        if (phone == "A")
            engine->Send("early", "e", at(8));
    };
    tick();
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send A", "Send early", "Close"}));
    EXPECT_EQ(engine->queueCount(), 0);
}

TEST_F(TickTest, QueueReplacedDuringTheYieldIsSeenByTheNextRound)
{
    engine->Send("A", "a", at(9));
    engine->Send("B", "b", at(9));
    atYield = {[this] { engine->SetQueueItems({QueueRow{0, "X", "x", at(9).toDate()}}); }};
    tick();
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send A", "Send X", "Close"}));
}

// Another program holds the queue file while A goes out: A is reported sent, the counts
// agree, and neither the next tick nor a restart sends it again.
TEST_F(TickTest, ASentMessageIsReportedSentWhileAnotherProgramHoldsTheFile)
{
    engine->Send("A", "a", at(9));
    client.take();
    auto lock = std::make_unique<QueueLock>(queueFile());
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 0", "Sent A a 0"}));
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send A", "Close"}));
    EXPECT_FALSE(engine->Processing());
    EXPECT_EQ(engine->queueCount(), 0);
    EXPECT_EQ(queuedPhones(), QStringList());

    tick();
    EXPECT_EQ(deviceCalls(), QStringList());

    engine->detachClient(&client); // the program ends before the file is free
    engine.reset();
    lock.reset();
    engine = makeEngine();
    engine->attachClient(&client);
    EXPECT_EQ(engine->queueCount(), 0);
    EXPECT_EQ(deviceCalls(), QStringList({"Init"}));
    tick();
    EXPECT_EQ(deviceCalls(), QStringList());
    EXPECT_EQ(QueueStore(queueFile()).count(), 0) << "the restart stored the removal";
    EXPECT_FALSE(QFile::exists(folder() + "/" + Queue::removalsFileName()));
}

// Once the file is free the next tick stores the removal, with no change of its own.
TEST_F(TickTest, TheNextTickStoresARemovalTheFileRefused)
{
    engine->Send("A", "a", at(9));
    engine->Send("B", "b", at(13));
    auto lock = std::make_unique<QueueLock>(queueFile());
    tick();
    ASSERT_EQ(deviceCalls(), QStringList({"Open", "Send A", "Close"}));
    EXPECT_TRUE(QFile::exists(folder() + "/" + Queue::removalsFileName()));
    lock.reset();
    client.take();
    tick();
    EXPECT_EQ(client.take(), Events());
    EXPECT_EQ(QueueStore(queueFile()).count(), 1);
    EXPECT_EQ(queuedPhones(), QStringList({"B"}));
    EXPECT_FALSE(QFile::exists(folder() + "/" + Queue::removalsFileName()));
}

// The file stays held after a removal it refused: the next tick retries it and removes what
// it sends with brief waits, and a Send waits for its own change only before it raises.
TEST_F(TickTest, AFileThatStaysHeldStallsNeitherTheTickNorASendBeyondOneWait)
{
    engine->Send("A", "a", at(9));
    engine->Send("B", "b", at(13));
    auto lock = std::make_unique<QueueLock>(queueFile());
    tick(); // A goes out; its removal waits the file's time-out, then is recorded
    ASSERT_EQ(deviceCalls(), QStringList({"Open", "Send A", "Close"}));
    clock = clock.addSecs(2 * 3600);
    client.take();
    QElapsedTimer elapsed;
    elapsed.start();
    tick();
    EXPECT_LT(elapsed.elapsed(), QueueStore::defaultBusyTimeoutMs / 2);
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 0", "Sent B b 0"}));
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send B", "Close"}));
    elapsed.restart();
    EXPECT_EQ(errorOf([&] { engine->Send("C", "c", at(9)); }), 70);
    EXPECT_LT(elapsed.elapsed(), QueueStore::defaultBusyTimeoutMs * 3 / 2);
    EXPECT_EQ(client.take(), Events());

    lock.reset();
    tick();
    EXPECT_EQ(deviceCalls(), QStringList());
    EXPECT_EQ(QueueStore(queueFile()).count(), 0);
    EXPECT_FALSE(QFile::exists(folder() + "/" + Queue::removalsFileName()));
}

TEST_F(TickTest, FailedClearAtTheTicksEndIsReported)
{
    engine->Send("A", "a", at(9));
    engine->Send("B", "b", at(9));
    client.take();
    std::unique_ptr<QueueLock> lock;
    atYield = {[&] {
        engine->ClearQueue();
        engine->Restart();
        lock = std::make_unique<QueueLock>(queueFile());
    }};
    device->duringSend = [&](const QString& phone) {
        if (phone == "B")
            ADD_FAILURE() << "the loop should have stopped";
    };
    // A is sent; at the tick's end the clear fails under the lock, the restart still runs
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 1", "Sent A a 1", "Status 0", "Warning -1 ''",
                                     "Status 1"}));
    EXPECT_EQ(engine->queueCount(), 1);
    EXPECT_FALSE(engine->Processing());
}

TEST_F(TickTest, GuardClosesTheDeviceAndCarriesOutTheDeferredRequests)
{
    engine->Send("A", "a", at(9));
    client.take();
    const std::shared_ptr<FakeDevice> first = device;
    device->duringSend = [this](const QString&) {
        engine->ClearQueue();
        engine->Restart();
        throw RaisedError::vb(VbError::ObjectVariableNotSet); // the control went away
    };
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Status 0", "Queue 0", "Status 1", "Warning -1 ''"}));
    EXPECT_EQ(first->calls, QStringList({"Open", "Send A", "Close", "Release"}));
    EXPECT_FALSE(engine->Processing());
    EXPECT_FALSE(engine->idleFormLoaded());

    device->duringSend = nullptr;
    engine->Send("B", "b", at(9));
    client.take();
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 0", "Sent B b 0"}));
}

TEST_F(TickTest, RefusedPinIsNotOfferedAgainUntilTheSettingsChange)
{
    device->opens = false;
    device->openError = ERR_INCORRECT_PASSWORD;
    engine->Send("A", "a", at(9));
    client.take();
    tick();
    tick();
    tick();
    EXPECT_EQ(deviceCalls(), QStringList({"Open"}));
    EXPECT_EQ(client.take(), Events({"Warning -27 ''", "Warning -27 ''", "Warning -27 ''"}));

    engine->Restart(); // the same settings: still refused
    tick();
    EXPECT_EQ(device->calls, QStringList({"Init"}));

    DeviceSettingsType settings;
    modSender::loadDeviceSettings(settings, folder());
    settings.PINCode = "1234";
    ASSERT_TRUE(modSender::saveDeviceSettings(settings, folder()));
    engine->Restart();
    device->opens = true;
    deviceCalls();
    tick();
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send A", "Close"}));
}

TEST_F(TickTest, OtherOpenFailuresAreTriedAgainEveryTick)
{
    device->opens = false;
    engine->Send("A", "a", at(9));
    tick();
    tick();
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Open"}));
}

void usePin(const QString& folder, const QString& pin)
{
    DeviceSettingsType settings;
    modSender::loadDeviceSettings(settings, folder);
    settings.PINCode = pin;
    ASSERT_TRUE(modSender::saveDeviceSettings(settings, folder));
}

TEST_F(TickTest, EveryRefusedPinSettingStaysRefusedWhateverCameBetween)
{
    device->opens = false;
    device->openError = ERR_INCORRECT_PASSWORD;
    engine->Send("A", "a", at(9));
    const struct {
        const char* pin;
        bool offered;
    } steps[] = {{"1111", true}, {"2222", true}, {"1111", false}, {"2222", false}};
    for (const auto& step : steps) {
        usePin(folder(), QString::fromLatin1(step.pin));
        engine->Restart();
        client.take();
        tick();
        EXPECT_EQ(device->calls.contains("Open"), step.offered) << step.pin;
        EXPECT_EQ(client.take(), Events({"Warning -27 ''"}));
    }
}

TEST_F(TickTest, ASendCutShortByTheProgramsEndLeavesTheMessageQueued)
{
    device->sendsAlways = false;
    engine->Send("A", "a", at(9));
    tick(); // three failures: a retry is pending
    ASSERT_TRUE(engine->retryPending());
    client.take();
    device->sendsCancelled = true;
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker"})); // no failure, nothing given up
    EXPECT_EQ(queuedPhones(), QStringList({"A"}));
    EXPECT_TRUE(engine->retryPending());
}

TEST_F(TickTest, NoTickStartsWhileADeviceTestWaits)
{
    engine->Send("A", "a", at(9));
    deviceCalls();
    device->duringTest = [this] { tick(); };
    EXPECT_EQ(engine->TestDevice(), 1);
    EXPECT_EQ(deviceCalls(), QStringList({"Test"}));
    device->duringTest = nullptr;
    tick();
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send A", "Close"}));
}

// Someone removed a message from the file by hand while the service ran: the queue is what
// the file holds, and the tick ends once it has sent that.
TEST_F(TickTest, AQueueFileAnotherProgramChangedIsSentAsItStands)
{
    engine->Send("A", "a", at(13));
    QueueStore(queueFile()).removeAll();
    client.take();
    engine->Send("B", "b", at(9));
    EXPECT_EQ(client.take(), Events({"Queue 1"}));
    for (int i = 0; i < 10; ++i)
        atYield.append([] {});
    atYield.append([this] { engine->StopEngine(); }); // should the tick not end by itself
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 0", "Sent B b 0"}));
    EXPECT_EQ(yields, 1);
    EXPECT_EQ(engine->EngineStatus(), engineRunning);
}

// A clear asked for while the device was being reached, which then did not open: the queue
// is cleared at the tick's end, and the next tick sends what was queued since.
TEST_F(TickTest, AClearWhileTheDeviceWouldNotOpenEndsWithThatTick)
{
    engine->Send("A", "a", at(9));
    client.take();
    device->opens = false;
    device->duringOpen = [this] { engine->ClearQueue(); };
    tick();
    EXPECT_EQ(client.take(), Events({"Warning -39 ''", "Queue 0"}));
    device->opens = true;
    device->duringOpen = nullptr;
    engine->Send("B", "b", at(9));
    deviceCalls();
    client.take();
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker", "Queue 0", "Sent B b 0"}));
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send B", "Close"}));
}

// The engine runs and its own hold has ended with an earlier tick: the last client leaving
// while the modem takes a message does not end the process before the tick has stored it.
TEST_F(TickTest, ATickOfTheRunningEngineHoldsTheProcessUntilItEnds)
{
    engine->Send("A", "a", at(13));
    engine->Send("B", "b", at(13));
    tick(); // nothing due: the engine lets go
    ASSERT_FALSE(engine->idleFormLoaded());
    ASSERT_EQ(keepAlive.count(), 1); // the client's
    int released = 0;
    QObject scope;
    QObject::connect(&keepAlive, &KeepAlive::released, &scope, [&released] { ++released; });
    clock = clock.addSecs(3600);
    std::optional<qint32> held;
    device->duringSend = [&](const QString& phone) {
        if (phone == "A") {
            engine->detachClient(&client);
            held = keepAlive.count();
        }
    };
    client.take();
    tick();
    EXPECT_EQ(held, 1) << "the tick's own hold";
    EXPECT_EQ(deviceCalls(), QStringList({"Open", "Send A", "Send B", "Close"}));
    EXPECT_EQ(engine->queueCount(), 0);
    EXPECT_EQ(keepAlive.count(), 0);
    EXPECT_EQ(released, 1) << "the process ended once, when the tick had ended";
    engine->attachClient(&client); // TearDown detaches it
}

// A stopped engine holds nothing: stopped during its tick, with no client left, it lets the
// process end at once (the tick's message stays queued unless the modem answers first).
TEST_F(TickTest, AStopDuringATickLetsGoOfTheProcessAtOnce)
{
    engine->Send("A", "a", at(13));
    tick();
    clock = clock.addSecs(3600);
    std::optional<qint32> held;
    device->duringSend = [&](const QString&) {
        engine->StopEngine();
        engine->detachClient(&client);
        held = keepAlive.count();
    };
    tick();
    EXPECT_EQ(held, 0);
    EXPECT_EQ(keepAlive.count(), 0);
    engine->attachClient(&client);
}

// The modem's answer to a message comes after the send's time-out, while the tick tries it
// again: the client hears of the one failed attempt and then of the message sent, and the
// recipient gets it once.
TEST_F(TickTest, AMessageTheModemAnswersLateIsSentOnce)
{
    engine->detachClient(&client);
    engine.reset();
    ModemSimulator sim;
    DeviceSettingsType settings;
    settings.ConnectionMode = 1;
    settings.ConnectionProtocol = 1;
    settings.ConnectionParameter = sim.connectionParameter();
    ASSERT_TRUE(modSender::saveDeviceSettings(settings, folder()));
    SMSSenderSetup setup;
    setup.dataFolder = folder();
    setup.createDevice = [](DeviceTypeEnum) -> std::shared_ptr<IDeviceSender> {
        return std::make_shared<class DeviceKylix>(GsmModem::Timeouts{1000, 600, 600});
    };
    setup.now = [this] { return clock; };
    setup.keepAlive = &keepAlive;
    engine = std::make_unique<SMSSender>(std::move(setup));
    engine->attachClient(&client);
    engine->Send("123", "Late", at(9));
    sim.setSendAnswerOf(0, ModemSimulator::sentAnswer);
    sim.setSendDelay(1000);
    client.take();
    tick();
    EXPECT_EQ(client.take(), Events({"DeviceInfo Maker Inc.", "Warning -39 ''", "Queue 0", "Sent 123 Late 0"}));
    ASSERT_EQ(sim.messages().size(), 1);
    EXPECT_EQ(sim.messages()[0].body, "Late");
    EXPECT_FALSE(engine->retryPending());
}

} // namespace
