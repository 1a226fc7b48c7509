#include "AutomationClient.h"
#include "ClassRecord.h"
#include "ModemSimulator.h"
#include "ProgramHomeTest.h"
#include "RaisedError.h"
#include "SubmitPdu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <csignal>
#include <sys/types.h>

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

// Over the wire as in process: a host tells the service's errors by their source.
TEST_F(Tessaly10Test, ErrorsOfACallNameTheService)
{
    Client a;
    const auto sourceOf = [&](const QString& member, const VariantList& args) {
        try {
            a.object->call(member, args);
        } catch (const RaisedError& e) {
            return QStringLiteral("%1 %2").arg(e.number).arg(e.source);
        }
        return QStringLiteral("no error");
    };
    const Variant now = Variant::fromDateTime(QDateTime::currentDateTime());
    EXPECT_EQ(sourceOf("Send", {Variant("+4917"), Variant("Hi")}), "450 Tessaly10");
    EXPECT_EQ(sourceOf("Send", {Variant::null(), Variant("Hi"), now}), "94 Tessaly10");
    EXPECT_EQ(a.object->call("queueCount").toLong(), 0);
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

// The device settings of a modem, given to the engine through a restart.
void useModem(Client& client, const ModemSimulator& modem)
{
    VariantList settings{Variant(VariantList{Variant(0), Variant(""), Variant(1), Variant(1), Variant(modem.connectionParameter())})};
    ASSERT_TRUE(client.object->callByRef("SetDeviceSettings", settings).toBool());
    client.object->call("RestartService");
    ASSERT_TRUE(client.heard("EngineStatus 1"));
}

bool sendStarted(const ModemSimulator& modem)
{
    for (const QByteArray& command : modem.commands())
        if (command.startsWith("AT+CMGS"))
            return true;
    return false;
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

TEST_F(Tessaly10Test, ClientsAreServedWhileAMessageWaitsForTheNetwork)
{
    ModemSimulator modem;
    modem.setSendDelay(10000);
    Client a, b;
    useModem(a, modem);
    const Variant due = Variant::fromDateTime(QDateTime::currentDateTime().addSecs(-60));
    a.object->call("Send", {Variant("+4917"), Variant("Slow"), due});
    ASSERT_TRUE(eventually([&] { return modem.messages().size() == 1; })); // the text is in, its answer is not

    QList<qint64> counts, lists;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(b.object->call("queueCount").toLong(), 1);
        counts.append(clock.restart());
        EXPECT_EQ(b.object->call("GetQueueItems").toArray().size(), 2);
        lists.append(clock.elapsed());
    }
    // Typically a few milliseconds; no call ever waits for the modem's ten seconds.
    EXPECT_LT(median(counts), 50);
    EXPECT_LT(median(lists), 50);
    EXPECT_LT(*std::max_element(counts.begin(), counts.end()), 5000);
    EXPECT_LT(*std::max_element(lists.begin(), lists.end()), 5000);
    QElapsedTimer testClock;
    testClock.start();
    EXPECT_EQ(b.object->call("TestDevice").toLong(), 1); // from the tick's connection, not a second one
    EXPECT_LT(testClock.elapsed(), 5000);
    EXPECT_FALSE(a.events.contains("SMSSent +4917 Slow 0"));

    ASSERT_TRUE(a.heard("SMSSent +4917 Slow 0"));
    EXPECT_EQ(modem.messages().size(), 1);
    QStringList order;
    for (const QString& event : a.events)
        if (event.startsWith("SMSQueueChanged") || event.startsWith("DeviceInfo") || event.startsWith("SMSSent")
            || event.startsWith("WarningError"))
            order << event.section(QLatin1Char(' '), 0, 1);
    EXPECT_EQ(order, QStringList({"SMSQueueChanged 1", "DeviceInfo Maker", "DeviceInfo Maker", "SMSQueueChanged 0",
                                  "SMSSent +4917"}));
    EXPECT_EQ(b.object->call("queueCount").toLong(), 0);
}

// A text longer than one SMS, as any Portuguese one with an accent over 70 characters: the
// phone gets it whole, as the parts of one message.
TEST_F(Tessaly10Test, ALongAccentedTextReachesThePhoneAsThePartsOfOneMessage)
{
    ModemSimulator modem;
    Client a;
    useModem(a, modem);
    const QString text = QStringLiteral("Olá João,\nA sua encomenda nº 4512 está pronta para levantamento na loja até "
                                        "sábado às 18h. Obrigado pela preferência!");
    a.object->call("Send", {Variant("+351912345678"), Variant(text), Variant::fromDateTime(QDateTime::currentDateTime().addSecs(-60))});
    ASSERT_TRUE(a.heard("SMSSent +351912345678 " + text + " 0"));
    const QList<ModemSimulator::Message> parts = modem.messages();
    ASSERT_EQ(parts.size(), 2);
    QString joined;
    for (const ModemSimulator::Message& m : parts) {
        const SubmitPdu p = SubmitPdu::decode(m.body);
        EXPECT_EQ(p.error, QString());
        EXPECT_EQ(p.address, "351912345678");
        EXPECT_EQ(p.count, 2);
        EXPECT_EQ(p.reference, SubmitPdu::decode(parts[0].body).reference);
        joined += p.text;
    }
    EXPECT_EQ(joined, text);
    EXPECT_FALSE(std::any_of(a.events.begin(), a.events.end(), [](const QString& e) { return e.startsWith("SMSSentFailed"); }));
    EXPECT_EQ(a.object->call("queueCount").toLong(), 0);
}

// The network refuses the second part of a long text once: the engine's next attempt sends
// the parts still missing as the same message, and the phone joins one set.
TEST_F(Tessaly10Test, ARefusedPartIsSentAgainAsPartOfTheSameMessage)
{
    ModemSimulator modem;
    modem.setSendAnswerOf(1, {"+CMS ERROR: 42"});
    Client a;
    useModem(a, modem);
    const QString text = QString(300, QChar(0xE9)) + QStringLiteral(" {fim}"); // 7-bit septets: three parts
    a.object->call("Send", {Variant("+351912345678"), Variant(text), Variant::fromDateTime(QDateTime::currentDateTime().addSecs(-60))});
    ASSERT_TRUE(a.heard("SMSSent +351912345678 " + text + " 0"));
    const QList<ModemSimulator::Message> taken = modem.messages();
    ASSERT_EQ(taken.size(), 4); // the refused part counts as taken
    QList<int> sequences;
    QString joined;
    for (qsizetype i = 0; i < taken.size(); ++i) {
        const SubmitPdu p = SubmitPdu::decode(taken[i].body);
        EXPECT_EQ(p.error, QString());
        EXPECT_EQ(p.count, 3);
        EXPECT_EQ(p.reference, SubmitPdu::decode(taken[0].body).reference);
        sequences.append(p.sequence);
        if (i != 1)
            joined += p.text;
    }
    EXPECT_EQ(sequences, QList<int>({1, 2, 2, 3}));
    EXPECT_EQ(joined, text);
}

// The engine stopped and the last client gone while the network has not answered: the
// service ends at once, and the message it could not confirm waits for the next start.
TEST_F(Tessaly10Test, TheLastClientLeavingDuringASendEndsTheServiceAndKeepsTheMessage)
{
    ModemSimulator modem;
    modem.setSendDelay(10000);
    QElapsedTimer clock;
    {
        Client a;
        useModem(a, modem);
        a.object->call("Send", {Variant("+4917"), Variant("Unconfirmed"),
                                Variant::fromDateTime(QDateTime::currentDateTime().addSecs(-60))});
        ASSERT_TRUE(eventually([&] { return modem.messages().size() == 1; }));
        a.object->call("StopEngine");
        clock.start();
    }
    EXPECT_TRUE(serverEnded());
    EXPECT_LT(clock.elapsed(), 9000) << "the service waited for the modem";

    Client again;
    const VariantList items = again.object->call("GetQueueItems").toArray();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].toArray()[2].toString(), "Unconfirmed");
    again.object->call("ClearQueue");
    again.object->release();
    EXPECT_TRUE(serverEnded());
}

// The engine runs, its own hold ended with the tick before the message was due, and the last
// client goes while the modem takes it: the service sees the send through before it ends, so
// the message leaves the queue and is not sent again at the next start.
TEST_F(Tessaly10Test, TheLastClientLeavingWhileTheModemTakesAMessageEndsTheServiceOnceItIsSent)
{
    ModemSimulator modem;
    modem.setSendDelay(3000);
    {
        Client a;
        useModem(a, modem);
        a.object->call("Send", {Variant("+4917"), Variant("Due soon"),
                                Variant::fromDateTime(QDateTime::currentDateTime().addSecs(5))});
        ASSERT_TRUE(eventually([&] { return modem.messages().size() == 1; }, 20000));
    }
    EXPECT_TRUE(serverEnded());
    Client again;
    EXPECT_EQ(again.object->call("queueCount").toLong(), 0);
    again.object->release();
    EXPECT_TRUE(serverEnded());
    EXPECT_EQ(modem.messages().size(), 1);
}

// The service killed while the modem waits for a message's text: the next start finds the
// modem in its text entry and must bring it back before its first command.
TEST_F(Tessaly10Test, AServiceKilledAtTheTextPromptIsFollowedByOneThatSendsEverything)
{
    ModemSimulator modem;
    modem.setPromptDelay(4000); // within the service's five seconds for a prompt
    QStringList texts;
    {
        Client a;
        useModem(a, modem);
        VariantList list;
        for (int i = 1; i <= 5; ++i) {
            texts << QStringLiteral("Message %1").arg(i);
            list.append(Variant(VariantList{Variant(QStringLiteral("+49170%1").arg(i)), Variant(texts.last())}));
        }
        a.object->call("SendList", {Variant(list), Variant::fromDateTime(QDateTime::currentDateTime().addSecs(-60))});
        ASSERT_TRUE(eventually([&] { return sendStarted(modem) && modem.inTextEntry(); }));

        qint64 pid = 0;
        QString host, app;
        ASSERT_TRUE(QLockFile(home.filePath("runtime/Verno/tessaly10.lock")).getLockInfo(&pid, &host, &app));
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
        EXPECT_TRUE(eventually([&] { return ::kill(pid_t(pid), 0) != 0; }));
    }
    EXPECT_TRUE(modem.messages().isEmpty());
    EXPECT_TRUE(modem.inTextEntry());
    modem.setPromptDelay(0);

    Client again;
    ASSERT_TRUE(eventually([&] { return modem.messages().size() >= 5; }, 60000));
    QStringList bodies;
    for (const ModemSimulator::Message& m : modem.messages())
        bodies << QString::fromLatin1(m.body);
    EXPECT_EQ(bodies, texts);
    EXPECT_TRUE(eventually([&] { return again.object->call("queueCount").toLong() == 0; }));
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
