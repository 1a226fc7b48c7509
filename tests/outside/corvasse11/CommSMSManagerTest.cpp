#include "CommGlobal.h"
#include "CommSMSManager.h"
#include "FakeDevice.h"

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
    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
    std::shared_ptr<CommSMSManager> manager = std::make_shared<CommSMSManager>();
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
    EXPECT_FALSE(CommSMSManager().startEngine()) << "no device";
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
