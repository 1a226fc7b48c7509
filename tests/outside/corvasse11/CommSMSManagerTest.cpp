#include "CommGlobal.h"
#include "CommSMSManager.h"
#include "CommKylixDevice.h"
#include "FakeCommSMSDevice.h"
#include "ModemSimulator.h"
#include "QueueLock.h"
#include "ScopedTimeZone.h"
#include "WaitingPipe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
std::shared_ptr<CommMessage> stamped(const QString& phone, const QString& text, const QDateTime& when,
                                     bool logIfSuccessful = false)
{
    auto m = std::make_shared<CommMessage>();
    m->Phone = phone;
    m->Text = text;
    m->DeliveryDate = when;
    m->Origin = QStringLiteral("Test");
    m->LogIfSuccessful = logIfSuccessful;
    CommGlobal::stampMessage(*m, CommGlobal::acceptedGuardCode());
    return m;
}

struct Fixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        manager->setDevice(device);
        manager->Logger()->setLogFile(dir.filePath(QStringLiteral("Pellary.log")));
        manager->addEventHandler(relay);
        QObject::connect(relay.get(), &CommEventHandler::SMSQueueChanged, [this](int n) { counts.append(n); });
        QObject::connect(relay.get(), &CommEventHandler::EngineStatus, [this](int s) { states.append(s); });
    }
    QTemporaryDir dir;
    QString queueFile = dir.filePath(QStringLiteral("queue.dat"));
    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
    std::shared_ptr<CommSMSManager> manager = std::make_shared<CommSMSManager>(queueFile);
    std::shared_ptr<CommEventHandler> relay = std::make_shared<CommEventHandler>();
    QList<int> counts;
    QList<int> states;
    QDateTime past = QDateTime::currentDateTime().addSecs(-60);
};
}

TEST_F(Fixture, TakesOnlyStampedMessagesWhoseFieldsAreUnchanged)
{
    auto good = stamped("912345678", "a", past);
    auto unstamped = std::make_shared<CommMessage>(*good);
    CommGlobal::stampMessage(*unstamped, QStringLiteral("Wrongg"));
    auto edited = stamped("912345678", "a", past);
    edited->Phone = QStringLiteral("900000000");
    std::shared_ptr<CommMessage> none;

    EXPECT_FALSE(manager->sendMessage(unstamped));
    EXPECT_FALSE(manager->sendMessage(edited));
    EXPECT_FALSE(manager->sendMessage(none));
    EXPECT_TRUE(manager->sendMessage(good));
    EXPECT_FALSE(good->Key().isEmpty());
    EXPECT_EQ(manager->getQueueCount({}), 1);
    EXPECT_EQ(counts, QList<int> { 1 });
}

TEST_F(Fixture, QueueXmlListsMessagesInDeliveryOrderAndReadsBack)
{
    auto later = stamped("2", "later <&>", past.addSecs(30));
    auto sooner = stamped("1", "sooner", past);
    manager->sendMessage(later);
    manager->sendMessage(sooner);
    EXPECT_EQ(manager->getQueueCount(QStringLiteral("Test")), 2);
    EXPECT_EQ(manager->getQueueCount(QStringLiteral("Other")), 0);

    const QString xml = manager->getQueue(0);
    CommMessage first;
    const qsizetype start = xml.indexOf(QStringLiteral("<message"));
    const qsizetype end = xml.indexOf(QStringLiteral("</message>")) + 10;
    ASSERT_TRUE(first.loadFromXml(xml.mid(start, end - start)));
    EXPECT_EQ(first.Key(), sooner->Key());
    EXPECT_EQ(first.Text, QStringLiteral("sooner"));
    EXPECT_EQ(first.DeliveryDate, sooner->DeliveryDate);

    CommMessage back;
    ASSERT_TRUE(back.loadFromXml(later->toXml()));
    EXPECT_EQ(back.Text, QStringLiteral("later <&>"));
    EXPECT_TRUE(CommGlobal::stampIsValid(back));
    EXPECT_FALSE(back.loadFromXml(QStringLiteral("<other/>")));
}

// A message's XML keeps a local delivery time without its zone. Read where summer time skips
// that time (the clock goes from 01:00 to 02:00), the message is due at the first moment after
// the gap, as the queue file and the intakes take it; a time with an offset is that moment.
TEST_F(Fixture, AMessageXmlTimeTheLocalClockSkipsIsReadAsTheFirstMomentAfterTheGap)
{
    const ScopedTimeZone summerTime("WET0WEST,M3.5.0/1,M10.5.0");
    const QDate day(2026, 3, 29);
    struct Case {
        const char* given;
        QDateTime read;
    };
    for (const Case& c : {
             Case { "2026-03-29T01:30:00.000", QDateTime(day, QTime(2, 0)) },
             Case { "2026-03-29T01:00:00.000", QDateTime(day, QTime(2, 0)) },
             Case { "2026-03-29T00:59:59.500", QDateTime(day, QTime(0, 59, 59, 500)) },
             Case { "2026-03-29T02:10:00.000", QDateTime(day, QTime(2, 10)) },
             Case { "2026-03-29T01:30:00.000Z", QDateTime(day, QTime(1, 30), Qt::UTC) },
             Case { "not a date", QDateTime() },
         }) {
        CommMessage back;
        ASSERT_TRUE(back.loadFromXml(QStringLiteral("<message key=\"k\" phone=\"1\" deliveryDate=\"%1\">t</message>")
                                         .arg(QLatin1String(c.given))));
        EXPECT_EQ(back.DeliveryDate.isValid(), c.read.isValid()) << c.given;
        if (c.read.isValid())
            EXPECT_EQ(back.DeliveryDate.toMSecsSinceEpoch(), c.read.toMSecsSinceEpoch()) << c.given;
    }
}

TEST_F(Fixture, EveryFieldSurvivesTheXmlForm)
{
    const QString nul(QChar(0));
    const QString lone(QChar(0xD800));
    const QString pair = QString::fromUcs4(U"\U0001F600");
    const QStringList texts = {
        "line 1\r\nline 2\rthree\n", "\ttab and  blanks ", "a" + nul + "b", nul, "x" + lone, lone + "y", pair,
        "<&>\"'", QString(QChar(1)) + QChar(0x1B) + QChar(0xFFFF),
    };
    for (const QString& t : texts) {
        auto m = stamped("9" + t, "text " + t, past);
        m->Origin = "origin " + t;
        CommGlobal::stampMessage(*m, CommGlobal::acceptedGuardCode());
        CommMessage back;
        ASSERT_TRUE(back.loadFromXml(m->toXml())) << m->toXml().toStdString();
        EXPECT_EQ(back.Phone, m->Phone) << m->toXml().toStdString();
        EXPECT_EQ(back.Text, m->Text) << m->toXml().toStdString();
        EXPECT_EQ(back.Origin, m->Origin) << m->toXml().toStdString();
        EXPECT_TRUE(CommGlobal::stampIsValid(back)) << m->toXml().toStdString();
    }
    EXPECT_TRUE(stamped("1", "plain", past)->toXml().contains(">plain<")) << "a text XML holds stays readable";
}

TEST_F(Fixture, EnginePassSendsWhatIsDueAndLogsResults)
{
    auto ok = stamped("1", "ok", past, true);
    auto quiet = stamped("2", "quiet", past.addSecs(1));
    auto failing = stamped("3", "fails", past.addSecs(2));
    auto future = stamped("4", "future", QDateTime::currentDateTime().addSecs(3600));
    for (auto* m : { &ok, &quiet, &failing, &future })
        manager->sendMessage(*m);
    device->results = { CommDeviceError::Ok, CommDeviceError::Ok, CommDeviceError::SendRefused };
    manager->maxAttempts = 1;
    counts.clear();

    manager->sendDue();
    EXPECT_EQ(device->sent.size(), 3);
    EXPECT_EQ(manager->getQueueCount({}), 2) << "the failed and the future message stay";
    EXPECT_EQ(counts, QList<int> { 2 });

    const auto entries = manager->Logger()->getEntries({}, {}, {});
    ASSERT_EQ(entries.size(), 3u) << "index 0, the logged success, the failure";
    EXPECT_EQ(entries[0], nullptr);
    EXPECT_EQ(entries[1]->Status, 0);
    EXPECT_EQ(entries[1]->Message->Text, QStringLiteral("ok"));
    EXPECT_EQ(entries[2]->Status, 1);
    EXPECT_EQ(entries[2]->Code, CommDeviceError::SendRefused);

    manager->sendDue();
    EXPECT_EQ(device->sent.size(), 3) << "a failed message waits for its retry";
}

TEST_F(Fixture, UnreachableDeviceStopsThePass)
{
    auto a = stamped("1", "a", past);
    auto b = stamped("2", "b", past);
    manager->sendMessage(a);
    manager->sendMessage(b);
    device->results = { CommDeviceError::NoAnswer };
    manager->sendDue();
    EXPECT_EQ(device->sent.size(), 1);
    EXPECT_EQ(manager->getQueueCount({}), 2);
}

TEST_F(Fixture, EngineAndDeviceTestReportThroughTheRelay)
{
    QStringList info;
    QObject::connect(relay.get(), &CommEventHandler::DeviceInfo, [&](const QStringList& v) { info = v; });
    EXPECT_EQ(manager->testDevice(), 1);
    EXPECT_EQ(info.size(), 10);
    device->testResult = CommDeviceError::NoAnswer;
    info.clear();
    EXPECT_EQ(manager->testDevice(), CommDeviceError::NoAnswer);
    EXPECT_TRUE(info.isEmpty());

    EXPECT_TRUE(manager->startEngine());
    EXPECT_EQ(manager->getEngineStatus(), 1);
    manager->stopEngine();
    EXPECT_EQ(manager->getEngineStatus(), 0);
    EXPECT_EQ(states, (QList<int> { 1, 0 }));

    manager->removeEventHandler(relay);
    manager->startEngine();
    EXPECT_EQ(states.size(), 2);
    EXPECT_FALSE(CommSMSManager(dir.filePath(QStringLiteral("other.dat"))).startEngine()) << "no device";
}

TEST_F(Fixture, UpdateReplacesTheQueuedMessageOfItsKey)
{
    auto m = stamped("1", "first", past);
    manager->sendMessage(m);
    m->Text = QStringLiteral("second");
    EXPECT_FALSE(manager->updateMessage(m)) << "edited without a new stamp";
    CommGlobal::stampMessage(*m, CommGlobal::acceptedGuardCode());
    EXPECT_TRUE(manager->updateMessage(m));
    EXPECT_EQ(manager->getQueueCount({}), 1);
    EXPECT_TRUE(manager->getQueue(0).contains(QStringLiteral(">second<")));
    EXPECT_TRUE(manager->getQueue(0).contains(m->Key()));
}

TEST_F(Fixture, QueuedMessagesAreInTheFileForTheNextManager)
{
    auto later = stamped("2", "later", past.addSecs(30), true);
    auto sooner = stamped("1", "sooner <&>", past);
    ASSERT_TRUE(manager->sendMessage(later));
    ASSERT_TRUE(manager->sendMessage(sooner));
    const QString before = manager->getQueue(0);
    manager.reset();

    CommSMSManager again(queueFile);
    EXPECT_EQ(again.getQueueCount(QStringLiteral("Test")), 2);
    EXPECT_EQ(again.getQueue(0), before) << "keys, fields, stamps and order as they were";
    auto edited = std::make_shared<CommMessage>();
    ASSERT_TRUE(edited->loadFromXml(sooner->toXml()));
    EXPECT_TRUE(again.updateMessage(edited)) << "its stamp still matches its fields";
    auto next = stamped("3", "next", past);
    ASSERT_TRUE(again.sendMessage(next));
    EXPECT_NE(next->Key(), sooner->Key());
    EXPECT_NE(next->Key(), later->Key()) << "keys are never given twice";
}

// The queue file keeps a local delivery time without its zone. Read where summer time now
// skips it (written under UTC, read where the clock goes from 01:00 to 02:00), the message is
// due at the first moment after the gap, as one given that time at the intakes is.
TEST_F(Fixture, AQueuedTimeTheLocalClockNowSkipsIsDueAfterTheGap)
{
    {
        const ScopedTimeZone utc("UTC0");
        auto halfPastOne = stamped("1", "at half past one", QDateTime(QDate(2026, 3, 29), QTime(1, 30)));
        ASSERT_TRUE(manager->sendMessage(halfPastOne));
        manager.reset();
    }
    const ScopedTimeZone summerTime("WET0WEST,M3.5.0/1,M10.5.0");
    CommSMSManager again(queueFile);
    const QString queue = again.getQueue(0);
    EXPECT_TRUE(queue.contains(QStringLiteral("deliveryDate=\"2026-03-29T02:00:00.000\""))) << qPrintable(queue);
    EXPECT_EQ(again.getQueueCount({}), 1);
}

// Another program holds the queue file while a message goes out: it is sent once; the next
// pass stores its removal once the file is free, or, when the program ended before, its
// next start does.
TEST_F(Fixture, ASentMessageWhoseRemovalTheFileRefusesIsNeverSentAgain)
{
    auto first = stamped("1", "first", past);
    auto second = stamped("2", "second", past.addSecs(1));
    auto later = stamped("3", "later", QDateTime::currentDateTime().addSecs(3600));
    ASSERT_TRUE(manager->sendMessage(later));
    const QString record = CommSMSManager::sentRecordOf(queueFile);
    const auto sentHeld = [&](std::shared_ptr<CommMessage>& m) {
        ASSERT_TRUE(manager->sendMessage(m));
        device->sent.clear();
        QueueLock lock(queueFile);
        manager->sendDue();
        EXPECT_EQ(device->sent, (QList<QPair<QString, QString>> { { m->Phone, m->Text } }));
        EXPECT_EQ(counts.back(), 1);
        EXPECT_EQ(manager->getQueueCount({}), 1);
        EXPECT_EQ(QFileInfo(record).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                  QFile::Permissions());
    };

    sentHeld(first);
    device->sent.clear();
    manager->sendDue();
    EXPECT_TRUE(device->sent.isEmpty());
    EXPECT_FALSE(QFile::exists(record)) << "the pass stored the removal";

    sentHeld(second);
    ASSERT_TRUE(QFile::exists(record));
    manager.reset(); // the program ends before the file is free
    auto restarted = std::make_shared<CommSMSManager>(queueFile);
    restarted->setDevice(device);
    device->sent.clear();
    EXPECT_EQ(restarted->getQueueCount({}), 1);
    restarted->sendDue();
    EXPECT_TRUE(device->sent.isEmpty());
    EXPECT_FALSE(QFile::exists(record)) << "the start stored the removal";
    EXPECT_EQ(CommSMSManager(queueFile).getQueueCount({}), 1);
}

// The record of sent messages is read when the manager is made: a pipe in its place would
// hold the program's start until someone wrote to it. It reads as no record, and the next
// message sent while the queue file is held is recorded in a file of its own.
TEST_F(Fixture, APipeInPlaceOfTheSentRecordDoesNotHoldTheManager)
{
    auto waiting = stamped("1", "waiting", past);
    ASSERT_TRUE(manager->sendMessage(waiting));
    manager.reset();
    const WaitingPipe pipe(CommSMSManager::sentRecordOf(queueFile));
    ASSERT_TRUE(pipe.made());
    std::unique_ptr<CommSMSManager> restarted;
    EXPECT_TRUE(pipe.runsWithoutWaiting([&] { restarted = std::make_unique<CommSMSManager>(queueFile); }));
    restarted->setDevice(device);
    EXPECT_EQ(restarted->getQueueCount({}), 1);
    {
        QueueLock lock(queueFile);
        restarted->sendDue();
    }
    restarted.reset();
    EXPECT_EQ(device->sent.size(), 1);
    EXPECT_TRUE(QFileInfo(CommSMSManager::sentRecordOf(queueFile)).isFile());
    device->sent.clear();
    CommSMSManager(queueFile).sendDue();
    EXPECT_TRUE(device->sent.isEmpty()) << "the sent message was recorded";
}

// Another program holds the queue file when the manager is made: the queue is read and the
// engine starts; a message is refused (for now) while the file is held and taken once it is free.
TEST_F(Fixture, AQueueFileHeldWhenTheManagerIsMadeTakesMessagesOnceItLetsGo)
{
    auto waiting = stamped("1", "waiting", past);
    ASSERT_TRUE(manager->sendMessage(waiting));
    manager.reset();
    auto lock = std::make_unique<QueueLock>(queueFile);
    auto held = std::make_shared<CommSMSManager>(queueFile);
    held->setDevice(device);
    EXPECT_EQ(held->queueFileError(), QString());
    EXPECT_EQ(held->getQueueCount({}), 1);
    EXPECT_TRUE(held->startEngine());
    auto refused = stamped("2", "refused", past);
    EXPECT_FALSE(held->sendMessage(refused));
    EXPECT_TRUE(held->lastErrorIsTemporary());
    lock.reset();
    auto taken = stamped("3", "taken", past.addSecs(1));
    EXPECT_TRUE(held->sendMessage(taken)) << qPrintable(held->lastError());
    held->sendDue();
    EXPECT_EQ(device->sent, (QList<QPair<QString, QString>> { { "1", "waiting" }, { "3", "taken" } }));
    EXPECT_EQ(CommSMSManager(queueFile).getQueueCount({}), 0);
}

// The engine is stopped after a pass whose removal the held file refused: once the file lets
// go the record is stored all the same, and nothing is sent while the engine is stopped.
TEST_F(Fixture, ARecordOfSentMessagesIsStoredWhileTheEngineIsStopped)
{
    manager->tickMs = 20;
    auto first = stamped("1", "first", past);
    ASSERT_TRUE(manager->sendMessage(first));
    ASSERT_TRUE(manager->startEngine());
    {
        QueueLock lock(queueFile);
        manager->sendDue();
    }
    manager->stopEngine();
    const QString record = CommSMSManager::sentRecordOf(queueFile);
    ASSERT_TRUE(QFile::exists(record));
    auto due = stamped("2", "due", past);
    ASSERT_TRUE(manager->sendMessage(due));
    QElapsedTimer waited;
    waited.start();
    while (QFile::exists(record) && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(QFile::exists(record));
    EXPECT_EQ(CommSMSManager(queueFile).getQueueCount({}), 1) << "the file holds the due message only";
    EXPECT_EQ(device->sent, (QList<QPair<QString, QString>> { { "1", "first" } }));
    EXPECT_EQ(manager->getEngineStatus(), 0);
}

// Each failed send writes the message's attempts; a file another program holds costs the pass
// one full wait, not one per message (the pass runs on the thread that serves the clients).
TEST_F(Fixture, APassOverAFileHeldForLongWaitsForItOnce)
{
    for (const char* phone : { "1", "2", "3" }) {
        auto m = stamped(QString::fromLatin1(phone), "refused", past);
        ASSERT_TRUE(manager->sendMessage(m));
    }
    device->results = { CommDeviceError::SendRefused, CommDeviceError::SendRefused, CommDeviceError::SendRefused };
    QElapsedTimer pass;
    {
        QueueLock lock(queueFile);
        pass.start();
        manager->sendDue();
    }
    EXPECT_EQ(device->sent.size(), 3);
    EXPECT_LT(pass.elapsed(), 7500) << "one busy time-out (5 s) and brief waits after it";
    EXPECT_EQ(CommSMSManager(queueFile).getQueueCount({}), 3);
}

// Giving one up removes the earliest failed message beyond the cap: over a held file that removal,
// too, waits in full once per pass, not once per message.
TEST_F(Fixture, GivingUpOverAFileHeldForLongWaitsForItOnce)
{
    manager->maxQueued = 3;
    manager->maxAttempts = 1;
    device->results = QList<int>(6, CommDeviceError::SendRefused);
    const auto queueThree = [this](int from) {
        std::vector<CommSMSManager::Submission> batch;
        for (int i = from; i < from + 3; ++i)
            batch.push_back({ stamped("1", QStringLiteral("refused %1").arg(i), past.addSecs(i)) });
        manager->sendMessages(batch);
        for (const CommSMSManager::Submission& s : batch)
            EXPECT_EQ(s.error, QString());
        return batch.front().message;
    };
    const std::shared_ptr<CommMessage> earliest = queueThree(0);
    manager->sendDue(); // the cap's worth of failed ones
    queueThree(3);
    QElapsedTimer pass;
    {
        QueueLock lock(queueFile);
        pass.start();
        manager->sendDue();
    }
    EXPECT_EQ(device->sent.size(), 6);
    EXPECT_LT(pass.elapsed(), 10000) << "one busy time-out (5 s) and brief waits after it, not one per message";
    EXPECT_TRUE(CommSMSManager(queueFile).getQueue(0).contains(earliest->Key())) << "the file kept what it refused";
}

// The queue file's phone column holds 25 characters: a dialable phone typed longer is
// queued, kept and sent as typed; another phone that long is refused.
TEST_F(Fixture, APhoneLongerAsTypedThanTheFileHoldsIsQueuedWhenItCanBeDialled)
{
    const QString typed = QStringLiteral("+351 (91) 234 - 567 - 89 / 01");
    ASSERT_GT(typed.size(), 25);
    auto long_ = stamped(typed, "long", past);
    ASSERT_TRUE(manager->sendMessage(long_)) << manager->lastError().toStdString();
    auto undialable = stamped(QStringLiteral("12345 ext. 6789 ask for Ann"), "no", past);
    EXPECT_FALSE(manager->sendMessage(undialable));
    EXPECT_EQ(manager->lastError(), QStringLiteral("the phone number is longer than 25 characters"));
    manager.reset();

    auto again = std::make_shared<CommSMSManager>(queueFile);
    again->setDevice(device);
    auto edited = std::make_shared<CommMessage>();
    const QString xml = again->getQueue(0);
    const qsizetype start = xml.indexOf(QStringLiteral("<message"));
    ASSERT_TRUE(edited->loadFromXml(xml.mid(start, xml.indexOf(QStringLiteral("</message>")) + 10 - start)));
    EXPECT_EQ(edited->Phone, typed);
    EXPECT_TRUE(again->updateMessage(edited)) << "its stamp still matches its fields";
    again->sendDue();
    ASSERT_EQ(device->sent.size(), 1);
    EXPECT_EQ(device->sent.front().first, typed);
}

TEST_F(Fixture, AMessageTheDeviceAlwaysRefusesIsGivenUpOnceAndStaysAsFailed)
{
    manager->maxAttempts = 3;
    manager->retryDelayMs = 0;
    auto m = stamped("1", "refused", past);
    ASSERT_TRUE(manager->sendMessage(m));
    device->results = QList<int>(10, CommDeviceError::SendRefused);
    for (int pass = 0; pass < 6; ++pass)
        manager->sendDue();
    EXPECT_EQ(device->sent.size(), 3) << "three attempts, then no more";
    EXPECT_EQ(manager->Logger()->getEntries({}, {}, {}).size(), 2u) << "one log line";
    EXPECT_EQ(manager->getQueueCount({}), 1) << "it stays in the queue";
    EXPECT_TRUE(manager->getQueue(0).contains(QStringLiteral("failed=\"1\"")));

    manager.reset();
    CommSMSManager again(queueFile);
    again.setDevice(device);
    again.retryDelayMs = 0;
    again.sendDue();
    EXPECT_EQ(device->sent.size(), 3) << "failed after a restart too";
    CommMessage failed;
    const QString xml = again.getQueue(0);
    ASSERT_TRUE(failed.loadFromXml(xml.mid(7, xml.size() - 15)));
    EXPECT_TRUE(failed.Failed());

    // Edited, it is tried again.
    auto edited = std::make_shared<CommMessage>(failed);
    edited->Text = QStringLiteral("fixed");
    CommGlobal::stampMessage(*edited, CommGlobal::acceptedGuardCode());
    ASSERT_TRUE(again.updateMessage(edited));
    device->results.clear();
    again.sendDue();
    EXPECT_EQ(device->sent.size(), 4);
    EXPECT_EQ(again.getQueueCount({}), 0);
}

TEST_F(Fixture, AnUnreachableDeviceFailsNoMessageAndIsLoggedOnce)
{
    manager->maxAttempts = 2;
    manager->retryDelayMs = 0;
    auto m = stamped("1", "waits", past);
    ASSERT_TRUE(manager->sendMessage(m));
    device->results = QList<int>(5, CommDeviceError::NoAnswer);
    for (int pass = 0; pass < 5; ++pass)
        manager->sendDue();
    EXPECT_EQ(device->sent.size(), 5);
    EXPECT_EQ(manager->Logger()->getEntries({}, {}, {}).size(), 2u);
    EXPECT_FALSE(manager->getQueue(0).contains(QStringLiteral("failed")));
    manager->sendDue();
    EXPECT_EQ(manager->getQueueCount({}), 0) << "sent once the device answers";
}

TEST_F(Fixture, AFullQueueRefusesWithAClearReason)
{
    manager->maxQueued = 2;
    for (int i = 0; i < 2; ++i) {
        auto m = stamped("1", "x", past.addDays(1));
        ASSERT_TRUE(manager->sendMessage(m));
    }
    auto over = stamped("1", "over", past.addDays(1));
    EXPECT_FALSE(manager->sendMessage(over));
    EXPECT_EQ(manager->lastError(), QStringLiteral("the queue is full (2 messages)"));
    EXPECT_TRUE(manager->lastErrorIsTemporary());
    EXPECT_EQ(manager->getQueueCount({}), 2);
    EXPECT_EQ(CommSMSManager(queueFile).getQueueCount({}), 2);

    auto unstamped = stamped("1", "x", past);
    unstamped->Text = QStringLiteral("changed");
    manager->maxQueued = 10;
    EXPECT_FALSE(manager->sendMessage(unstamped));
    EXPECT_EQ(manager->lastError(), QStringLiteral("the message is not stamped with the accepted guard code"));
    EXPECT_FALSE(manager->lastErrorIsTemporary());
    auto undated = stamped("1", "x", QDateTime());
    EXPECT_FALSE(manager->sendMessage(undated));
    EXPECT_EQ(manager->lastError(), QStringLiteral("the delivery date is not a valid date and time"));
}

TEST_F(Fixture, AQueueFileThatCannotBeOpenedRefusesEveryMessage)
{
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CommSMSManager broken(dir.filePath("file/queue.dat"));
    auto m = stamped("1", "x", past);
    EXPECT_FALSE(broken.sendMessage(m));
    EXPECT_TRUE(broken.lastError().startsWith(QStringLiteral("the queue file cannot be used: ")));
    EXPECT_EQ(broken.getQueueCount({}), 0);
}

TEST_F(Fixture, WithoutItsQueueFileTheEngineDoesNotRun)
{
    QByteArray garbage(8192, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) % 251);
    const QString corrupt = dir.filePath("corrupt.dat");
    {
        QFile file(corrupt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    const auto broken = std::make_shared<CommSMSManager>(corrupt);
    broken->setDevice(device);
    broken->addEventHandler(relay);
    EXPECT_FALSE(broken->startEngine());
    EXPECT_EQ(broken->getEngineStatus(), 0);
    EXPECT_TRUE(broken->lastError().startsWith(QStringLiteral("the queue file cannot be used: ")))
        << qPrintable(broken->lastError());
    EXPECT_TRUE(states.isEmpty()) << "no running engine is reported";
    QFile file(corrupt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage) << "the file is left for whoever can mend it";

    const auto deviceless = std::make_shared<CommSMSManager>(dir.filePath("other.dat"));
    EXPECT_FALSE(deviceless->startEngine());
    EXPECT_FALSE(deviceless->lastError().isEmpty());
}

TEST_F(Fixture, ATextLongerThanOneSmsIsQueuedForTheDeviceToSendInParts)
{
    // Accented text goes as UCS-2, 70 characters a message: the modem sends what is longer as linked parts.
    const QString ucs160 = QString(160, QChar(0x00E9));
    for (const QString& text : { ucs160, QString(69, QLatin1Char('x')) + QStringLiteral("\nx"),
                                 QString(150, QLatin1Char('{')) }) {
        auto m = stamped("912345678", text, past);
        EXPECT_TRUE(manager->sendMessage(m)) << qPrintable(manager->lastError());
    }
    EXPECT_EQ(manager->getQueueCount({}), 3);

    auto queued = stamped("912345678", QStringLiteral("short"), past);
    ASSERT_TRUE(manager->sendMessage(queued));
    queued->Text = ucs160;
    CommGlobal::stampMessage(*queued, CommGlobal::acceptedGuardCode());
    EXPECT_TRUE(manager->updateMessage(queued)) << qPrintable(manager->lastError());
}

TEST(CommSMSLogger, EmptyOrMissingLogHasUpperBoundZeroAndFiltersApply)
{
    QTemporaryDir dir;
    CommSMSLogger logger;
    EXPECT_EQ(logger.getEntries({}, {}, {}).size(), 1u);
    logger.setLogFile(dir.filePath(QStringLiteral("x.log")));
    EXPECT_EQ(logger.getEntries({}, {}, {}).size(), 1u);
    auto m = std::make_shared<CommMessage>();
    m->Phone = QStringLiteral("912");
    const QDateTime t = QDateTime::currentDateTime();
    logger.write({ t, m, 0, 0 });
    m->Phone = QStringLiteral("800");
    logger.write({ t.addSecs(10), m, 1, -4 });
    EXPECT_EQ(logger.getEntries(QStringLiteral("800"), {}, {}).size(), 2u);
    EXPECT_EQ(logger.getEntries({}, t.addSecs(5), {}).size(), 2u);
    EXPECT_EQ(logger.getEntries({}, {}, {}).size(), 3u);
}

TEST_F(Fixture, APassOutlivesWhatHappensWhileTheDeviceWaits)
{
    manager->tickMs = 3600000; // no tick of its own: the test makes the passes
    auto a = stamped("911111111", "a", past);
    auto b = stamped("922222222", "b", past.addSecs(1));
    ASSERT_TRUE(manager->sendMessage(a));
    ASSERT_TRUE(manager->sendMessage(b));
    ASSERT_TRUE(manager->startEngine());

    // The message in flight edited, and the engine stopped: the pass ends with it.
    device->duringSend = [&](const QString&) {
        auto edited = std::make_shared<CommMessage>(*a);
        edited->Text = QStringLiteral("a, edited");
        CommGlobal::stampMessage(*edited, CommGlobal::acceptedGuardCode());
        EXPECT_TRUE(manager->updateMessage(edited));
        manager->stopEngine();
    };
    manager->sendDue();
    EXPECT_EQ(device->sent.size(), 1);
    EXPECT_EQ(manager->getQueueCount({}), 1) << "the sent message left, whatever its edit";

    // The manager ends during a send (the program closes): the pass ends with it.
    device->duringSend = [&](const QString&) { manager.reset(); };
    CommSMSManager* const running = manager.get();
    running->sendDue();
    EXPECT_EQ(manager, nullptr);
    EXPECT_EQ(device->sent.size(), 2);
}

TEST_F(Fixture, AManagerLetGoOfDuringASendFinishesThePass)
{
    auto m = stamped("911111111", "goes out", past);
    ASSERT_TRUE(manager->sendMessage(m));
    std::weak_ptr<CommSMSManager> watched = manager;
    device->duringSend = [&](const QString&) { manager.reset(); };
    watched.lock()->sendDue();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(CommSMSManager(queueFile).getQueueCount({}), 0) << "the sent message is not offered again";
}

TEST_F(Fixture, AnEndedPassLeavesTheMessageAsItWas)
{
    manager->maxAttempts = 1;
    auto m = stamped("911111111", "in flight", past);
    ASSERT_TRUE(manager->sendMessage(m));
    int ended = 0;
    QObject::connect(manager.get(), &CommSMSManager::passEnded, [&] { ++ended; });
    device->results = { CommDeviceError::NoAnswer, CommDeviceError::SendRefused };
    device->duringSend = [&](const QString&) {
        EXPECT_TRUE(manager->isSending());
        manager->endPass();
    };
    manager->sendDue();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(manager->isSending());
    EXPECT_EQ(manager->Logger()->getEntries({}, {}, {}).size(), 1u) << "nothing logged";
    manager->sendDue();
    EXPECT_EQ(device->sent.size(), 2) << "tried again at once: the cut attempt set no delay";
    EXPECT_TRUE(manager->getQueue(0).contains(QStringLiteral("failed=\"1\""))) << "the cut attempt counted none";
}

TEST_F(Fixture, FailedMessagesNeitherFillTheQueueNorStayForEver)
{
    manager->maxQueued = 2;
    manager->maxAttempts = 1;
    device->results = QList<int>(10, CommDeviceError::SendRefused);
    std::vector<std::shared_ptr<CommMessage>> failed;
    for (int i = 0; i < 3; ++i) {
        failed.push_back(stamped("1", QStringLiteral("refused %1").arg(i), past.addSecs(i)));
        ASSERT_TRUE(manager->sendMessage(failed.back())) << i << ": " << manager->lastError().toStdString();
        manager->sendDue();
    }
    EXPECT_EQ(manager->getQueueCount({}), 2) << "beyond the cap of failed ones, the earliest left";
    EXPECT_FALSE(manager->getQueue(0).contains(failed[0]->Key()));
    auto waiting = stamped("1", "waits", past.addDays(1));
    EXPECT_TRUE(manager->sendMessage(waiting)) << "failed ones leave room";

    counts.clear();
    EXPECT_TRUE(manager->removeMessage(failed[1]->Key()));
    EXPECT_EQ(counts, QList<int> { 2 });
    EXPECT_FALSE(manager->removeMessage(failed[1]->Key()));
    EXPECT_EQ(manager->lastError(), QStringLiteral("no queued message has this key"));
    CommSMSManager reread(queueFile);
    EXPECT_EQ(reread.getQueueCount({}), 2);
    EXPECT_FALSE(reread.getQueue(0).contains(failed[1]->Key()));
}

TEST_F(Fixture, AMessageTheConnectedModemNeverAnswersIsGivenUp)
{
    ModemSimulator modem;
    modem.setSendAnswer({}); // takes the text, answers nothing
    auto gsm = std::make_shared<CommKylixDevice>();
    gsm->setConnectionParameter(modem.connectionParameter());
    gsm->commandTimeoutMs = 500;
    gsm->sendTimeoutMs = 300;
    manager->setDevice(gsm);
    manager->maxAttempts = 2;
    manager->retryDelayMs = 0;
    auto m = stamped("912345678", "never confirmed", past);
    ASSERT_TRUE(manager->sendMessage(m));
    for (int pass = 0; pass < 4; ++pass)
        manager->sendDue();
    EXPECT_EQ(modem.messages().size(), 2) << "two attempts, then no more";
    EXPECT_TRUE(manager->getQueue(0).contains(QStringLiteral("failed=\"1\"")));
    const auto entries = manager->Logger()->getEntries({}, {}, {});
    ASSERT_EQ(entries.size(), 2u) << "one log line";
    EXPECT_EQ(entries[1]->Code, CommDeviceError::SendTimedOut);
}
