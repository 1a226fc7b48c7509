#include "AutomationDocument.h"
#include "EngineFixture.h"
#include "ErrorOf.h"
#include "SMSManager.h"

#include <QFile>

namespace {

// Arrays compare value by value, kinds included.
::testing::AssertionResult same(const Variant& actual, const Variant& expected)
{
    if (actual.identical(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.debugText().toStdString() << " is not " << expected.debugText().toStdString();
}

// A client's view of one manager: its events, one line each.
class Sink : public Dispatch::EventSink {
public:
    explicit Sink(Dispatch& object) : m_object(object) { m_object.addEventSink(this); }
    ~Sink() override { m_object.removeEventSink(this); }
    void dispatchEvent(Dispatch&, const QString& name, const VariantList& args, bool) override
    {
        QStringList parts{name};
        for (const Variant& a : args)
            parts << a.toString();
        events << parts.join(QLatin1Char(' '));
        lastArguments.insert(name, args);
    }
    QStringList take() { return std::exchange(events, {}); }
    QStringList events;
    QMap<QString, VariantList> lastArguments; // of each event heard

private:
    Dispatch& m_object;
};

VariantList row(const Variant& a, const Variant& b, const Variant& c)
{
    return {a, b, c};
}

class SMSManagerTest : public EngineFixture {
protected:
    std::unique_ptr<SMSManager> made;
    std::unique_ptr<Sink> heard;

    void SetUp() override
    {
        EngineFixture::SetUp();
        made = std::make_unique<SMSManager>(*engine, folder());
        heard = std::make_unique<Sink>(*made);
    }
    void TearDown() override
    {
        heard.reset();
        made.reset();
        EngineFixture::TearDown();
    }

    SMSManager& manager() { return *made; }
    static QString progId() { return QString::fromLatin1(SMSManager::progId); }
    Sink& sink() { return *heard; }
    Variant call(const QString& member, const VariantList& args = {}) { return made->invoke(member, args); }
};

TEST_F(SMSManagerTest, MembersInInterfaceOrder)
{
    EXPECT_EQ(manager().memberNames(),
              QStringList({"StartEngine", "StopEngine", "TestDevice", "EngineStatus", "Send", "SendList", "queueCount",
                           "ClearQueue", "GetQueueItems", "SetQueueItems", "RestartService", "GetDeviceSettings",
                           "SetDeviceSettings"}));
}

// Hosts are written from docs/automation.md: its tables list exactly the members served, with
// their parameters, and the events with the kinds of their arguments.
TEST_F(SMSManagerTest, TheHostDocumentListsTheMembersAndEventsServed)
{
    const QList<AutomationDocument::Member> members = AutomationDocument::table(progId(), QStringLiteral("members"));
    ASSERT_FALSE(members.isEmpty());
    EXPECT_EQ(AutomationDocument::memberDifferences(manager(), members), "");

    call("StartEngine");
    call("Send", {Variant("+49"), Variant("Hi"), at(11)});
    tick();
    device->sendsAlways = false;
    call("Send", {Variant("+49"), Variant("Lost"), at(11)});
    tick();
    tick();
    const QList<AutomationDocument::Member> events = AutomationDocument::table(progId(), QStringLiteral("events"));
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(AutomationDocument::eventDifferences(sink().lastArguments, events), "");
}

TEST_F(SMSManagerTest, EveryManagerHearsEveryEngineEvent)
{
    SMSManager other(*engine, folder());
    Sink otherSink(other);
    EXPECT_EQ(call("queueCount").toLong(), 0);
    call("Send", {Variant("+49"), Variant("Hi"), at(11)});
    EXPECT_EQ(sink().take(), QStringList{"SMSQueueChanged 1"});
    EXPECT_EQ(otherSink.take(), QStringList{"SMSQueueChanged 1"});
    tick();
    const QStringList sent{"DeviceInfo Maker M1 351 Net 80 20 1.0 12:00 +49 hw", "SMSQueueChanged 0", "SMSSent +49 Hi 0"};
    EXPECT_EQ(sink().take(), sent);
    EXPECT_EQ(otherSink.take(), sent);
    other.invoke("StopEngine", {});
    EXPECT_EQ(sink().take(), QStringList{"EngineStatus 0"});
    EXPECT_EQ(call("EngineStatus").toLong(), engineStopped);
}

TEST_F(SMSManagerTest, QueueItemsTravelAsARowOfNamesAndRowsOfValues)
{
    engine->StopEngine();
    call("Send", {Variant("B"), Variant("b"), at(10)});
    call("Send", {Variant("A"), Variant("a"), at(9)});
    const VariantList items = call("GetQueueItems").toArray();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(same(items[0], Variant(row("DeliveryDate", "Phone", "Message"))));
    EXPECT_TRUE(same(items[1], Variant(row(at(9), "A", "a"))));
    EXPECT_TRUE(same(items[2], Variant(row(at(10), "B", "b"))));

    // What GetQueueItems gave is taken back; names in another case and order are found.
    call("SetQueueItems", {Variant(VariantList{items[0], items[1]})});
    EXPECT_EQ(queuedPhones(), QStringList{"A"});
    call("SetQueueItems", {Variant(VariantList{row("message", "deliverydate", "PHONE"), row("x", at(8), "C")})});
    EXPECT_EQ(queuedPhones(), QStringList{"C"});
    EXPECT_EQ(engine->GetQueueItems()[0].message, "x");
    sink().take();
    call("SetQueueItems", {Variant(VariantList{})});
    EXPECT_EQ(call("queueCount").toLong(), 0);
    EXPECT_EQ(sink().take(), QStringList{"SMSQueueChanged 0"});
}

TEST_F(SMSManagerTest, SetQueueItemsRefusesWhatIsNoQueueAndKeepsTheRows)
{
    engine->StopEngine();
    call("Send", {Variant("A"), Variant("a"), at(9)});
    const struct {
        Variant value;
        qint32 error;
    } cases[] = {
        {Variant::nothing(), VbError::ObjectVariableNotSet},
        {Variant("text"), VbError::TypeMismatch},
        {Variant(VariantList{row("Phone", "Message", "Date"), row("B", "b", at(9))}), 3265},
        {Variant(VariantList{row("Phone", "Message", "DeliveryDate"), VariantList{Variant("B")}}), VbError::TypeMismatch},
        {Variant(VariantList{row("Phone", "Message", "DeliveryDate"), row("B", "b", "no date")}), VbError::TypeMismatch},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { call("SetQueueItems", {c.value}); }), c.error) << c.value.debugText().toStdString();
    EXPECT_EQ(queuedPhones(), QStringList{"A"});
}

TEST_F(SMSManagerTest, SendListQueuesPairsOnce)
{
    engine->StopEngine();
    sink().take();
    call("SendList", {Variant(VariantList{VariantList{Variant("A"), Variant("a")}, VariantList{Variant("B"), Variant("b")}}), at(9)});
    EXPECT_EQ(queuedPhones(), (QStringList{"A", "B"}));
    EXPECT_EQ(sink().take(), QStringList{"SMSQueueChanged 2"});
    call("SendList", {Variant::nothing(), at(9)});
    EXPECT_EQ(errorOf([&] { call("SendList", {Variant(VariantList{Variant(VariantList{Variant("C")})}), at(9)}); }),
              VbError::TypeMismatch);
    EXPECT_EQ(call("queueCount").toLong(), 2);
    EXPECT_EQ(sink().take(), QStringList());
}

TEST_F(SMSManagerTest, DeviceSettingsRoundTrip)
{
    EXPECT_TRUE(same(call("GetDeviceSettings"), Variant(VariantList{Variant(0), Variant(""), Variant(1), Variant(1), Variant("COM1, 9600")})));
    EXPECT_FALSE(QFile::exists(folder() + "/Tessaly10.ini"));

    const Variant written(VariantList{Variant(0), Variant(" 4711 "), Variant(2), Variant(3), Variant("  /dev/ttyUSB0, 115200 ")});
    EXPECT_TRUE(call("SetDeviceSettings", {written}).toBool());
    EXPECT_TRUE(same(call("GetDeviceSettings"),
                     Variant(VariantList{Variant(0), Variant("4711"), Variant(2), Variant(3), Variant("/dev/ttyUSB0, 115200")})));
    QFile ini(folder() + "/Tessaly10.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("4711"));

    EXPECT_EQ(errorOf([&] { call("SetDeviceSettings", {Variant(VariantList{Variant(0)})}); }), VbError::TypeMismatch);
}

// A client tells the service's errors from its own by their source; an error that names
// its own source (the queue file's) keeps it.
TEST_F(SMSManagerTest, ErrorsOfTheCallItselfNameTheService)
{
    engine->StopEngine();
    const Variant now = at(9);
    const struct {
        QString member;
        VariantList args;
        qint32 number;
        QString source;
    } cases[] = {
        {"Send", {Variant("1"), Variant("a")}, VbError::WrongNumberOfArguments, "Tessaly10"},
        {"queueCount", {Variant(1)}, VbError::WrongNumberOfArguments, "Tessaly10"},
        {"Send", {Variant::null(), Variant("a"), now}, VbError::InvalidUseOfNull, "Tessaly10"},
        {"Send", {Variant("1"), Variant(VariantList{}), now}, VbError::TypeMismatch, "Tessaly10"},
        {"Send", {Variant("1"), Variant("a"), Variant(1e300)}, VbError::Overflow, "Tessaly10"},
        {"SendList", {Variant(VariantList{Variant(VariantList{Variant::null(), Variant("a")})}), now},
         VbError::InvalidUseOfNull, "Tessaly10"},
        {"SetQueueItems", {Variant(VariantList{row("Phone", "Message", "DeliveryDate"), row("B", "b", "no date")})},
         VbError::TypeMismatch, "Tessaly10"},
        {"SetDeviceSettings", {Variant(VariantList{Variant(0), Variant(""), Variant(1e12), Variant(1), Variant("x")})},
         VbError::Overflow, "Tessaly10"},
        {"Send", {Variant(QString(26, QLatin1Char('9'))), Variant("a"), now}, QueueStore::phoneTooLong, "QueueStore"},
    };
    for (const auto& c : cases) {
        try {
            call(c.member, c.args);
            ADD_FAILURE() << c.member.toStdString() << " raised nothing";
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.number, c.number) << c.member.toStdString();
            EXPECT_EQ(e.source, c.source) << c.member.toStdString() << " " << e.number;
        }
    }
    EXPECT_EQ(call("queueCount").toLong(), 0);
}

TEST_F(SMSManagerTest, TestDeviceAndRestartGoToTheEngine)
{
    device->testResult = -39;
    EXPECT_EQ(call("TestDevice").toLong(), -39);
    call("RestartService");
    EXPECT_EQ(sink().take(), (QStringList{"EngineStatus 0", "EngineStatus 1"}));
    EXPECT_EQ(devicesMade, 2);
}

} // namespace
