#include "AutomationClient.h"
#include "AutomationPaths.h"
#include "AutomationTestSupport.h"
#include "LineChannel.h"

#include <QJsonArray>
#include <QLocalSocket>
#include <QProcess>

using namespace AutomationTest;

namespace {

qint64 codeOf(const QJsonObject& reply)
{
    return reply.value("error").toObject().value("code").toInteger();
}

class PipeProtocol : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(serverPath, {QStringLiteral("--automation")});
        ASSERT_TRUE(m_server.waitForStarted());
    }
    void TearDown() override
    {
        m_server.closeWriteChannel();
        if (m_server.state() != QProcess::NotRunning) {
            EXPECT_TRUE(m_server.waitForFinished(5000)) << "end of input must end a single-use server";
        }
        Fixture::TearDown();
    }

    QProcess m_server;
    RawPeer m_peer{&m_server};
};

TEST_F(PipeProtocol, MalformedInputGetsTheStandardCodesAndTheServerGoesOn)
{
    struct Case {
        QByteArray line;
        qint64 code;
        QJsonValue id;
    };
    const Case cases[] = {
        {"{not json", -32700, QJsonValue::Null},
        {"", -32700, QJsonValue::Null},
        {"[{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"create\"}]", -32600, QJsonValue::Null},
        {"42", -32600, QJsonValue::Null},
        {"1, 2", -32700, QJsonValue::Null},
        {R"({"id":2,"method":"create","params":{"progId":"Verno.TestProbe"}})", -32600, 2},
        {R"({"jsonrpc":"2.0","id":{"x":1},"method":"create"})", -32600, QJsonValue::Null},
        {R"({"jsonrpc":"2.0","id":3,"method":7})", -32600, 3},
        {R"({"jsonrpc":"2.0","id":4,"method":"create","params":"x"})", -32600, 4},
        {R"({"jsonrpc":"2.0","id":5,"result":1,"error":{}})", -32600, QJsonValue::Null},
        {R"({"jsonrpc":"2.0","id":"s","method":"launch","params":{}})", -32601, "s"},
        {R"({"jsonrpc":"2.0","id":6,"method":"create","params":["Verno.TestProbe"]})", -32602, 6},
        {R"({"jsonrpc":"2.0","id":7,"method":"create","params":{"progId":5}})", -32602, 7},
        {R"({"jsonrpc":"2.0","id":8,"method":"call","params":{"object":99,"member":"Add"}})", -32602, 8},
    };
    for (const Case& c : cases) {
        const QJsonObject reply = m_peer.ask(c.line);
        EXPECT_EQ(codeOf(reply), c.code) << c.line.constData();
        EXPECT_EQ(reply.value("id"), c.id) << c.line.constData();
        EXPECT_FALSE(reply.value("error").toObject().value("message").toString().isEmpty());
    }
    // A notification is never answered, even when it is wrong.
    m_peer.send(R"({"jsonrpc":"2.0","method":"launch"})");

    const QJsonObject made = m_peer.ask(R"({"jsonrpc":"2.0","id":9,"method":"create","params":{"progId":"verno.testprobe"}})");
    EXPECT_EQ(made.value("id").toInt(), 9);
    const qint64 handle = made.value("result").toObject().value("object").toInteger();
    ASSERT_GT(handle, 0);

    const QByteArray call = R"({"jsonrpc":"2.0","id":10,"method":"call","params":{"object":)" + QByteArray::number(handle);
    EXPECT_EQ(codeOf(m_peer.ask(call + R"(,"member":"Echo","args":[{"date":"2024-02-30T00:00:00"}]}})")), -32602);
    EXPECT_EQ(codeOf(m_peer.ask(call + R"(,"member":"Echo","args":[{"when":1}]}})")), -32602);
    EXPECT_EQ(codeOf(m_peer.ask(call + R"(,"member":"Echo","args":"x"}})")), -32602);
    const QJsonObject sum = m_peer.ask(call + R"(,"member":"Add","args":[40,2]}})");
    EXPECT_EQ(sum.value("result").toObject().value("value").toInt(), 42);
}

TEST_F(PipeProtocol, RaisedErrorsCarryTheirNumberAsCodeAndAllThreeInData)
{
    const QJsonObject made = m_peer.ask(R"({"jsonrpc":"2.0","id":1,"method":"create","params":{"progId":"Verno.TestProbe"}})");
    const QByteArray h = QByteArray::number(made.value("result").toObject().value("object").toInteger());
    const QJsonObject reply = m_peer.ask(R"({"jsonrpc":"2.0","id":2,"method":"call","params":{"object":)" + h
                                         + R"(,"member":"Fail","args":[5001]}})");
    const QJsonObject error = reply.value("error").toObject();
    EXPECT_EQ(error.value("code").toInteger(), -2147216503);
    EXPECT_EQ(error.value("data").toObject(),
              QJsonObject({{"number", -2147216503}, {"source", "Probe.Fail()"}, {"description", "Failure 5001"}}));
}

TEST_F(PipeProtocol, ASingleUseServerMakesOneObjectAndItsStdoutCarriesOnlyTheProtocol)
{
    const QJsonObject made = m_peer.ask(R"({"jsonrpc":"2.0","id":1,"method":"create","params":{"progId":"Verno.TestProbe"}})");
    const QByteArray h = QByteArray::number(made.value("result").toObject().value("object").toInteger());
    const QJsonObject second = m_peer.ask(R"({"jsonrpc":"2.0","id":2,"method":"create","params":{"progId":"Verno.TestProbe"}})");
    EXPECT_EQ(codeOf(second), qint32(0x80040154u));
    const QJsonObject multi = m_peer.ask(R"({"jsonrpc":"2.0","id":3,"method":"create","params":{"progId":"Verno.TestSharedProbe"}})");
    EXPECT_EQ(codeOf(multi), qint32(0x80040154u));
    // RawPeer fails the test on any line that is not JSON.
    const QJsonObject noise = m_peer.ask(R"({"jsonrpc":"2.0","id":4,"method":"call","params":{"object":)" + h + R"(,"member":"Noise"}})");
    EXPECT_EQ(noise.value("id").toInt(), 4);
}

TEST_F(PipeProtocol, ReleasingItsOneObjectEndsASingleUseServerWhoseInputStaysOpen)
{
    const QJsonObject made = m_peer.ask(R"({"jsonrpc":"2.0","id":1,"method":"create","params":{"progId":"Verno.TestProbe"}})");
    const QByteArray h = QByteArray::number(made.value("result").toObject().value("object").toInteger());
    const QJsonObject released = m_peer.ask(R"({"jsonrpc":"2.0","id":2,"method":"release","params":{"object":)" + h + "}}");
    EXPECT_EQ(released.value("id").toInt(), 2);
    EXPECT_TRUE(released.value("result").isNull());
    // Nothing is left to serve: it can make no other object.
    EXPECT_TRUE(m_server.waitForFinished(5000)) << "the server outlived its released object";
}

TEST_F(PipeProtocol, ALineOverTheLimitEndsTheConnection)
{
    const QByteArray big(LineChannel::maxLineLength + 10, 'x');
    m_server.write(big); // no end of line needed: the limit holds for what is pending too
    EXPECT_TRUE(m_peer.closedWithin(5000));
}

TEST_F(PipeProtocol, ALineJustUnderTheLimitIsServed)
{
    const QByteArray text(LineChannel::maxLineLength - 100, 'y');
    const QJsonObject made = m_peer.ask(R"({"jsonrpc":"2.0","id":1,"method":"create","params":{"progId":"Verno.TestProbe"}})");
    const QByteArray h = QByteArray::number(made.value("result").toObject().value("object").toInteger());
    const QJsonObject reply = m_peer.ask(R"({"jsonrpc":"2.0","id":2,"method":"call","params":{"object":)" + h
                                         + R"(,"member":"Echo","args":[")" + text + R"("]}})");
    EXPECT_EQ(reply.value("result").toObject().value("value").toString().size(), text.size());
}

TEST_F(PipeProtocol, AnEventTheServerWaitsOnIsARequestAnsweredByTheClient)
{
    const QJsonObject made = m_peer.ask(R"({"jsonrpc":"2.0","id":1,"method":"create","params":{"progId":"Verno.TestProbe"}})");
    const QByteArray h = QByteArray::number(made.value("result").toObject().value("object").toInteger());
    m_peer.send(R"({"jsonrpc":"2.0","id":2,"method":"call","params":{"object":)" + h + R"(,"member":"Init"}})");
    const QJsonObject before = m_peer.next();
    EXPECT_FALSE(before.contains("id"));
    EXPECT_EQ(before.value("params").toObject().value("event").toString(), "Before");
    const QJsonObject waited = m_peer.next();
    EXPECT_EQ(waited.value("method").toString(), "event");
    EXPECT_EQ(waited.value("params").toObject(), QJsonObject({{"object", h.toInt()}, {"event", "NeedFields"}, {"args", QJsonArray()}}));
    // The nested call is served while the event waits.
    m_peer.send(R"({"jsonrpc":"2.0","id":3,"method":"call","params":{"object":)" + h + R"(,"member":"AddField","args":["Qty"]}})");
    EXPECT_EQ(m_peer.next().value("params").toObject().value("event").toString(), "FieldAdded");
    EXPECT_EQ(m_peer.next().value("id").toInt(), 3);
    m_peer.send(R"({"jsonrpc":"2.0","id":)" + QByteArray::number(waited.value("id").toInteger()) + R"(,"result":null})");
    const QJsonObject done = m_peer.next();
    EXPECT_EQ(done.value("id").toInt(), 2);
    EXPECT_EQ(done.value("result").toObject().value("value").toString(), "Qty");
}

// A call the client sent before the event came is served while the event waits, as a call
// from inside the client's handler would be.
TEST_F(PipeProtocol, ACallSentAheadIsServedWhileAnEventWaits)
{
    const QJsonObject made = m_peer.ask(R"({"jsonrpc":"2.0","id":1,"method":"create","params":{"progId":"Verno.TestProbe"}})");
    const QByteArray h = QByteArray::number(made.value("result").toObject().value("object").toInteger());
    m_server.write(R"({"jsonrpc":"2.0","id":2,"method":"call","params":{"object":)" + h + R"(,"member":"Init"}})" "\n"
                   R"({"jsonrpc":"2.0","id":3,"method":"call","params":{"object":)" + h + R"(,"member":"Add","args":[1,2]}})" "\n");
    EXPECT_EQ(m_peer.next().value("params").toObject().value("event").toString(), "Before");
    const QJsonObject waited = m_peer.next();
    EXPECT_EQ(waited.value("method").toString(), "event");
    const QJsonObject sum = m_peer.next();
    EXPECT_EQ(sum.value("id").toInt(), 3) << "the call sent ahead waits behind the event";
    EXPECT_EQ(sum.value("result").toObject().value("value").toInt(), 3);
    m_peer.send(R"({"jsonrpc":"2.0","id":)" + QByteArray::number(waited.value("id").toInteger()) + R"(,"result":null})");
    EXPECT_EQ(m_peer.next().value("id").toInt(), 2);
}

// A client may send all its requests and then close its side of the pipe: each is still
// answered, an event raised meanwhile fails at once, and then the server ends.
TEST_F(PipeProtocol, RequestsSentBeforeTheEndOfInputAreAnswered)
{
    m_server.write(R"({"jsonrpc":"2.0","id":1,"method":"create","params":{"progId":"Verno.TestProbe"}})" "\n"
                   "{not json\n"
                   R"({"jsonrpc":"2.0","id":2,"method":"call","params":{"object":1,"member":"Init"}})" "\n"
                   R"({"jsonrpc":"2.0","id":3,"method":"call","params":{"object":1,"member":"Add","args":[40,2]}})" "\n"
                   R"({"jsonrpc":"2.0","id":4,"method":"call)");
    m_server.closeWriteChannel();
    QList<QJsonObject> answers;
    for (QJsonObject line = m_peer.next(); !line.isEmpty(); line = m_peer.next()) {
        if (!line.contains("method"))
            answers.append(line);
    }
    ASSERT_EQ(answers.size(), 4);
    EXPECT_EQ(answers[0].value("result").toObject().value("object").toInt(), 1);
    EXPECT_EQ(codeOf(answers[1]), -32700);
    EXPECT_EQ(answers[2].value("id").toInt(), 2);
    EXPECT_TRUE(answers[2].contains("result"));
    EXPECT_EQ(answers[3].value("result").toObject().value("value").toInt(), 42);
    EXPECT_TRUE(m_server.state() == QProcess::NotRunning || m_server.waitForFinished(5000));
}

TEST_F(PipeProtocol, EndOfInputWhileAnEventWaitsReleasesTheObject)
{
    const QJsonObject made = m_peer.ask(R"({"jsonrpc":"2.0","id":1,"method":"create","params":{"progId":"Verno.TestProbe"}})");
    const QByteArray h = QByteArray::number(made.value("result").toObject().value("object").toInteger());
    m_peer.send(R"({"jsonrpc":"2.0","id":2,"method":"call","params":{"object":)" + h + R"(,"member":"Init"}})");
    m_peer.next();
    EXPECT_EQ(m_peer.next().value("method").toString(), "event");
    // TearDown closes the input now: the server must end, not hang in the wait.
}

using SocketProtocol = Fixture;

TEST_F(SocketProtocol, MalformedAndOversizedInputOnlyEndsThatConnection)
{
    auto held = AutomationClient::create(sharedProbe); // starts the server
    QLocalSocket raw;
    raw.connectToServer(AutomationPaths::socketPath(serverPath));
    ASSERT_TRUE(raw.waitForConnected(2000));
    RawPeer peer(&raw);
    EXPECT_EQ(codeOf(peer.ask("{\"jsonrpc\":")), -32700);
    peer.send(QByteArray(LineChannel::maxLineLength + 1, '[') + "\n");
    EXPECT_TRUE(peer.closedWithin(5000));
    EXPECT_EQ(held->call("Add", {Variant(1), Variant(2)}).toLong(), 3);
}

} // namespace
