#include "AutomationClient.h"
#include "AutomationTestSupport.h"
#include "ClassRecord.h"
#include "LineChannel.h"
#include "OleDate.h"
#include "RaisedError.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

using namespace AutomationTest;

namespace {

// Every behaviour of the client library, over the pipe (single use) and the socket (multi use).
class OverBothTransports : public Fixture, public ::testing::WithParamInterface<QString> {
protected:
    std::shared_ptr<RemoteObject> make()
    {
        AutomationClient::Options options;
        options.callTimeoutMs = 10000;
        return AutomationClient::create(GetParam(), options);
    }
};

TEST_P(OverBothTransports, CallsAnswerResultsWithArgumentsConvertedAndOptionalOnesDefaulted)
{
    auto probe = make();
    EXPECT_EQ(probe->call("Add", {Variant(2), Variant(3)}).toLong(), 5);
    EXPECT_EQ(probe->call("add", {Variant(2)}).toLong(), 12);
    EXPECT_EQ(probe->call("Add", {Variant("7"), Variant()}).toLong(), 17);
    EXPECT_EQ(probe->call("Add", {Variant(2.5), Variant(true)}).toLong(), 1); // 2 (half-even) + -1
    probe->put("Name", Variant("renamed"));
    EXPECT_EQ(probe->call("Name").toString(), QStringLiteral("renamed"));
}

TEST_P(OverBothTransports, ErrorsArriveWithNumberSourceAndDescription)
{
    auto probe = make();
    const RaisedError raised = errorOf([&] { probe->call("Fail", {Variant(6005)}); });
    EXPECT_EQ(raised.number, interfaceError(6005));
    EXPECT_EQ(raised.source, QStringLiteral("Probe.Fail()"));
    EXPECT_EQ(raised.description, QStringLiteral("Failure 6005"));

    struct Case {
        const char* member;
        VariantList args;
        qint32 number;
    };
    const Case cases[] = {
        {"Add", {Variant("x")}, VbError::TypeMismatch},
        {"Add", {Variant(1e12)}, VbError::Overflow},
        {"Add", {}, VbError::WrongNumberOfArguments},
        {"Add", {Variant(1), Variant(2), Variant(3)}, VbError::WrongNumberOfArguments},
        {"Nope", {}, VbError::ObjectDoesNotSupport},
    };
    for (const Case& c : cases) {
        const RaisedError e = errorOf([&] { probe->call(c.member, c.args); });
        EXPECT_EQ(e.number, c.number) << c.member;
        EXPECT_EQ(e.description, VbError::description(c.number)) << c.member;
    }
    EXPECT_EQ(errorOf([&] { probe->put("LiveObjects", Variant(1)); }).number, VbError::ObjectDoesNotSupport);
    // The object still answers after its errors.
    EXPECT_EQ(probe->call("Add", {Variant(1), Variant(1)}).toLong(), 2);
}

// A line over the limit would end the connection: neither side sends one, and the call fails.
TEST_P(OverBothTransports, AMessageTooBigForALineFailsTheCallAndTheObjectGoesOn)
{
    auto probe = make();
    const qint32 limit = qint32(LineChannel::maxLineLength);
    const RaisedError answer = errorOf([&] { probe->call("Repeat", {Variant("x"), Variant(limit)}); });
    EXPECT_EQ(answer.number, VbError::OutOfMemory);
    EXPECT_EQ(answer.description, VbError::description(VbError::OutOfMemory));
    EXPECT_EQ(errorOf([&] { probe->call("Echo", {Variant(QString(limit, QLatin1Char('y')))}); }).number,
              VbError::OutOfMemory);
    EXPECT_EQ(probe->call("Repeat", {Variant("x"), Variant(limit - 100)}).toString().size(), limit - 100);
    EXPECT_EQ(probe->call("Add", {Variant(1), Variant(1)}).toLong(), 2);
}

TEST_P(OverBothTransports, ValuesKeepTheirKindAndValueThereAndBack)
{
    auto probe = make();
    const Variant date = Variant::fromDate(OleDate::fromDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
    const Variant cases[] = {
        Variant(),
        Variant::null(),
        Variant(true),
        Variant(-2147483647 - 1),
        Variant(2.5),
        Variant(QStringLiteral("line\nquote\" \u00e9\u20ac")),
        date,
        Variant(VariantList{Variant(1), Variant(VariantList{Variant("a"), Variant::null()}), date}),
        Variant::nothing(),
    };
    for (const Variant& v : cases)
        EXPECT_TRUE(probe->call("Echo", {v}).identical(v)) << v.debugText().toStdString();
    // A left-out argument arrives Empty.
    EXPECT_TRUE(probe->call("Echo").isEmpty());
    // Kinds JSON has no room for arrive as the nearest one, with the same value.
    EXPECT_TRUE(probe->call("Echo", {Variant(qint16(7))}).identical(Variant(7)));
    EXPECT_TRUE(probe->call("Echo", {Variant(0.1f)}).identical(Variant(0.1)));
    EXPECT_TRUE(probe->call("Echo", {Variant(3.0)}).identical(Variant(3)));
}

TEST_P(OverBothTransports, ByReferenceArgumentsComeBackAndByValueOnesDoNot)
{
    auto probe = make();
    VariantList args{Variant("5"), Variant("x"), Variant(9)};
    EXPECT_TRUE(probe->callByRef("Swap", args).toBool());
    EXPECT_TRUE(args[0].identical(Variant("x")));
    EXPECT_TRUE(args[1].identical(Variant(5))); // converted to the declared Long on the way in
    EXPECT_TRUE(args[2].identical(Variant(9)));
}

TEST_P(OverBothTransports, NotificationsArriveInOrderBeforeTheCallReturns)
{
    auto probe = make();
    QStringList seen;
    probe->setEventHandler([&](const QString& name, const VariantList& args) {
        seen << name + QString::number(args.value(0).toLong());
    });
    EXPECT_EQ(probe->call("Shout", {Variant(3)}).toString(), QStringLiteral("done"));
    EXPECT_EQ(seen, QStringList({"Tick1", "Tick2", "Tick3"}));
}

TEST_P(OverBothTransports, AWaitedEventsHandlerCallsBackBeforeTheRaisingCallReturns)
{
    auto probe = make();
    QStringList seen;
    probe->setEventHandler([&](const QString& name, const VariantList& args) {
        seen << name + args.value(0).toString();
        if (name == QLatin1String("NeedFields")) {
            probe->call("AddField", {Variant("Price")});
            probe->call("AddField", {Variant("Name")});
            seen << QStringLiteral("handled");
        }
    });
    EXPECT_EQ(probe->call("Init").toString(), QStringLiteral("Price,Name"));
    EXPECT_EQ(seen, QStringList({"Before", "NeedFields", "FieldAddedPrice", "FieldAddedName", "handled"}));
}

TEST_P(OverBothTransports, WithoutAHandlerAWaitedEventReachesNobodyAndTheCallGoesOn)
{
    auto probe = make();
    EXPECT_EQ(probe->call("Init").toString(), QString());
    probe->setEventHandler([](const QString&, const VariantList&) { throw RaisedError(5, "host", "handler failed"); });
    EXPECT_EQ(probe->call("Init").toString(), QString());
}

TEST_P(OverBothTransports, AReleasedObjectIsNothing)
{
    auto probe = make();
    probe->release();
    EXPECT_TRUE(probe->isReleased());
    EXPECT_EQ(errorOf([&] { probe->call("Add", {Variant(1)}); }).number, VbError::ObjectVariableNotSet);
    probe->release(); // twice is harmless
}

INSTANTIATE_TEST_SUITE_P(Automation, OverBothTransports, ::testing::Values(singleProbe, sharedProbe),
                         [](const auto& info) { return info.param == singleProbe ? "Pipe" : "Socket"; });

using Instancing_ = Fixture;

TEST_F(Instancing_, SingleUseObjectsHaveAProcessEachAndMultiUseOnesShareOne)
{
    auto a = AutomationClient::create(singleProbe), b = AutomationClient::create(singleProbe);
    EXPECT_NE(a->call("Pid").toLong(), b->call("Pid").toLong());
    EXPECT_EQ(a->call("LiveObjects").toLong(), 1);
    auto c = AutomationClient::create(sharedProbe), d = AutomationClient::create(sharedProbe);
    EXPECT_EQ(c->call("Pid").toLong(), d->call("Pid").toLong());
    EXPECT_EQ(c->call("LiveObjects").toLong(), 2);
}

TEST_F(Instancing_, EveryClientOfAMultiUseServerGetsEventsCausedByAnother)
{
    auto a = AutomationClient::create(sharedProbe), b = AutomationClient::create(sharedProbe);
    QStringList atA, atB;
    a->setEventHandler([&](const QString& n, const VariantList& v) { atA << n + v.value(0).toString(); });
    b->setEventHandler([&](const QString& n, const VariantList& v) { atB << n + v.value(0).toString(); });
    a->call("Broadcast", {Variant("hi")});
    EXPECT_EQ(atA, QStringList({"Messagehi"}));
    EXPECT_TRUE(eventually([&] { return !atB.isEmpty(); }));
    EXPECT_EQ(atB, QStringList({"Messagehi"}));
}

TEST_F(Instancing_, UnknownAndNotCreatableClassesCannotBeCreated)
{
    for (const char* progId : {"Verno.NoSuchClass", "Verno.TestDefines", "../../etc/passwd", ""}) {
        const RaisedError e = errorOf([&] { AutomationClient::create(QString::fromLatin1(progId)); });
        EXPECT_EQ(e.number, AutomationClient::cannotCreateObject) << progId;
    }
}

TEST_F(Instancing_, ASingleUseServerThatCannotBeRunFailsToStartRatherThanDisconnecting)
{
    // Marked executable, yet no program: the exec fails after the record's checks pass.
    QTemporaryDir folder;
    QFile notAProgram(folder.filePath(QStringLiteral("not-a-program")));
    ASSERT_TRUE(notAProgram.open(QIODevice::WriteOnly));
    notAProgram.write("no interpreter line\n");
    notAProgram.close();
    notAProgram.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const ClassRecord record{QStringLiteral("Verno.TestUnrunnable"), QStringLiteral("{00000000-0000-0000-0000-0000000000AA}"),
                             notAProgram.fileName(), Instancing::SingleUse};
    ASSERT_TRUE(record.write());
    const RaisedError e = errorOf([&] { AutomationClient::create(record.progId); });
    QFile::remove(ClassRecord::fileFor(record.progId));
    EXPECT_EQ(e.number, AutomationClient::serverExecutionFailed);
}

} // namespace
