#include "DeviceKylix.h"
#include "ErrorOf.h"
#include "ModemSimulator.h"

#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr GsmModem::Timeouts quick{300, 600, 600};

// The relay's events, one line each.
struct Relay {
    std::shared_ptr<EventHandler> handler = std::make_shared<EventHandler>();
    QStringList events;

    Relay()
    {
        QObject::connect(handler.get(), &EventHandler::warningError, handler.get(),
                         [this](qint32 code, const QString& extra) { events << QStringLiteral("Warning %1 '%2'").arg(code).arg(extra); });
        QObject::connect(handler.get(), &EventHandler::deviceInfo, handler.get(), [this](const DeviceInformation& i) {
            events << QStringLiteral("DeviceInfo %1 %2 %3 %4 %5").arg(i.Manufacturer, i.IMEI, i.NetworkInfo).arg(i.BatteryLevel).arg(i.SignalLevel);
        });
    }
    QStringList take() { return std::exchange(events, {}); }
};

class DeviceKylixTest : public ::testing::Test {
protected:
    ModemSimulator sim;
    Relay relay;
    class DeviceKylix device{quick};

    VariantList settings(const QString& pin = {}) const
    {
        return {Variant(VariantList{Variant(pin), Variant(1), Variant(1), Variant(sim.connectionParameter())})};
    }
    void SetUp() override { device.setEventHandler(relay.handler); }
};

const QString info = QStringLiteral("DeviceInfo Maker Inc. 351234567890123 Net, Inc. 80 20");

TEST_F(DeviceKylixTest, TestDeviceReportsTheInformationAndDisconnects)
{
    ASSERT_TRUE(device.Init(settings()));
    EXPECT_EQ(device.TestDevice(), ERR_SUCCEED);
    EXPECT_EQ(relay.take(), QStringList{info});
    EXPECT_EQ(device.CloseDevice(), false); // already disconnected
    EXPECT_EQ(relay.take(), QStringList{"Warning -5 ''"});
}

TEST_F(DeviceKylixTest, TestDeviceGivesTheConnectResultAndReportsTheLastError)
{
    sim.setSimState("SIM PIN");
    ASSERT_TRUE(device.Init(settings("0000")));
    EXPECT_EQ(device.TestDevice(), ERR_INCORRECT_PASSWORD);
    EXPECT_EQ(relay.take(), QStringList{"Warning -27 ''"});
    EXPECT_EQ(device.GetLastError(), ERR_INCORRECT_PASSWORD);
}

TEST_F(DeviceKylixTest, OpenSendCloseGoesThroughTheModem)
{
    ASSERT_TRUE(device.Init(settings()));
    ASSERT_TRUE(device.OpenDevice());
    EXPECT_EQ(relay.take(), QStringList{info});
    EXPECT_TRUE(device.SendMessage("+4917", "Hi"));
    sim.setSendAnswer({"+CMS ERROR: 331"});
    EXPECT_FALSE(device.SendMessage("+4917", "Again"));
    EXPECT_EQ(relay.take(), QStringList{"Warning -38 ''"});
    EXPECT_EQ(device.GetLastError(), ERR_NETWORK_SERVICE);
    EXPECT_TRUE(device.CloseDevice());
    ASSERT_EQ(sim.messages().size(), 2);
    EXPECT_EQ(sim.messages()[0].body, "Hi");
}

TEST_F(DeviceKylixTest, WithoutAModem)
{
    EXPECT_FALSE(device.OpenDevice());
    EXPECT_FALSE(device.CloseDevice());
    EXPECT_EQ(device.TestDevice(), ERR_DEVICE_UNITIALIZED);
    EXPECT_EQ(relay.take(), (QStringList{"Warning -100 ''", "Warning -100 ''", "Warning -100 ''"}));
    EXPECT_EQ(device.GetLastError(), 0);
    EXPECT_EQ(errorOf([&] { device.SendMessage("1", "x"); }), VbError::ObjectVariableNotSet);

    class DeviceKylix silent(quick); // no relay: no event, no crash
    EXPECT_FALSE(silent.OpenDevice());
    EXPECT_EQ(silent.TestDevice(), ERR_DEVICE_UNITIALIZED);
}

TEST_F(DeviceKylixTest, SettingsOfAnotherShapeLeaveTheModemMadeButNotSetUp)
{
    EXPECT_FALSE(device.Init({Variant(VariantList{Variant("1234"), Variant(1), Variant(1)})}));
    EXPECT_FALSE(device.OpenDevice()); // no connection parameter
    EXPECT_EQ(relay.take(), QStringList{"Warning -3 ''"});
}

TEST_F(DeviceKylixTest, ReleaseDisconnectsAndDropsTheModem)
{
    ASSERT_TRUE(device.Init(settings()));
    ASSERT_TRUE(device.OpenDevice());
    relay.take();
    EXPECT_FALSE(device.Release());
    EXPECT_FALSE(device.OpenDevice());
    EXPECT_EQ(relay.take(), QStringList{"Warning -100 ''"});
}

TEST(DeviceKylixFactory, MakesTheGsmDeviceOnlyForItsType)
{
    EXPECT_NE(std::dynamic_pointer_cast<class DeviceKylix>(DeviceKylix::create(DeviceTypeEnum::DeviceKylix)), nullptr);
    EXPECT_EQ(DeviceKylix::create(static_cast<DeviceTypeEnum>(3)), nullptr);
}

} // namespace

namespace {

TEST_F(DeviceKylixTest, TestDeviceDuringATickAnswersFromItsConnection)
{
    ASSERT_TRUE(device.Init(settings()));
    ASSERT_TRUE(device.OpenDevice());
    relay.take();
    EXPECT_EQ(device.TestDevice(), ERR_SUCCEED);
    EXPECT_EQ(relay.take(), QStringList{info});
    EXPECT_TRUE(device.SendMessage("+4917", "Still open")); // the tick's connection stays
    EXPECT_TRUE(device.CloseDevice());
}

TEST_F(DeviceKylixTest, CallsWhileASendWaitsOnTheModem)
{
    class DeviceKylix slow({300, 5000, 600});
    slow.setEventHandler(relay.handler);
    ASSERT_TRUE(slow.Init(settings()));
    ASSERT_TRUE(slow.OpenDevice());
    relay.take();
    sim.setSendDelay(1000);
    qint32 tested = 0;
    const QObject scope; // no timer outlives the test
    QTimer::singleShot(50, &scope, [&] { tested = slow.TestDevice(); });
    EXPECT_TRUE(slow.SendMessage("+4917", "Slow"));
    EXPECT_EQ(tested, ERR_SUCCEED);
    EXPECT_EQ(relay.take(), QStringList{info}); // what the open read: the line is the send's
    ASSERT_EQ(sim.messages().size(), 1);

    // A release meanwhile (a restart) ends the send: no answer of the modem, no report.
    sim.setSendDelay(10000);
    QTimer::singleShot(50, &scope, [&] { slow.Release(); });
    EXPECT_FALSE(slow.SendMessage("+4917", "Cut"));
    EXPECT_EQ(relay.take(), QStringList());
    EXPECT_FALSE(slow.OpenDevice());
    EXPECT_EQ(relay.take(), QStringList{"Warning -100 ''"});
}

TEST_F(DeviceKylixTest, LinksAndProtocolsTheDriverDoesNotSpeakAreRefused)
{
    const struct {
        int mode;
        int protocol;
        bool spoken;
    } cases[] = {{1, 1, true}, {2, 1, true}, {3, 1, true}, {1, 2, false}, {1, 3, false}, {0, 1, false}, {4, 1, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(device.Init({Variant(VariantList{Variant(""), Variant(c.mode), Variant(c.protocol),
                                                     Variant(sim.connectionParameter())})}));
        relay.take();
        const int before = int(sim.commands().size());
        EXPECT_EQ(device.OpenDevice(), c.spoken) << c.mode << "/" << c.protocol;
        EXPECT_EQ(device.TestDevice(), c.spoken ? ERR_SUCCEED : ERR_NOT_SUPPORT);
        if (c.spoken) {
            EXPECT_TRUE(device.CloseDevice());
            continue;
        }
        EXPECT_EQ(device.GetLastError(), ERR_NOT_SUPPORT);
        EXPECT_EQ(relay.take(), (QStringList{"Warning -40 ''", "Warning -40 ''"}));
        EXPECT_EQ(sim.commands().size(), before) << "nothing reached the modem";
    }
}

} // namespace
