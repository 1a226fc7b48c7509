#include "CommFileServer.h"
#include "CommGlobal.h"
#include "CommSMSManager.h"
#include "CommTcpServer.h"
#include "FakeCommSMSDevice.h"
#include "ScopedTimeZone.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QSet>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
void waitMs(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

template <class F>
bool eventually(F&& done, int ms = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A connected client; asks one line and reads one back while the server runs in this thread.
struct Client {
    explicit Client(quint16 port, const QHostAddress& to = QHostAddress(QHostAddress::LocalHost))
    {
        // The handshake needs no event loop of the server's.
        socket.connectToHost(to, port);
        socket.waitForConnected(2000);
    }
    QByteArray ask(const QByteArray& line)
    {
        socket.write(line);
        eventually([&] { return socket.canReadLine() || socket.state() == QAbstractSocket::UnconnectedState; }, 2000);
        return socket.readLine().trimmed();
    }
    QJsonObject askJson(const QByteArray& line) { return QJsonDocument::fromJson(ask(line)).object(); }
    bool dropped()
    {
        return eventually([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 6000);
    }
    QTcpSocket socket;
};

// A message line a client of this deployment sends.
QByteArray messageLine(const QByteArray& text, const QByteArray& extra = {})
{
    return R"({"phone":"912345678","text":")" + text + R"(","guardCode":")" + CommGlobal::acceptedGuardCode().toUtf8()
        + "\"" + extra + "}\n";
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An address of this machine other than loopback, for a client "from the network".
QHostAddress networkAddress()
{
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a;
    return {};
}

struct ServerTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server.setManager(manager);
    }
    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::Any, 0);
        return probe.serverPort();
    }
    quint16 startServer()
    {
        const quint16 port = freePort();
        EXPECT_TRUE(server.start(QString::number(port)));
        return port;
    }
    QTemporaryDir dir;
    std::shared_ptr<CommSMSManager> manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
    CommTcpServer server;
};
}

TEST_F(ServerTest, QueuesEachMessageLineAndAnswersIt)
{
    for (const char* bad : { "", "0", "65536", "99a9", "-1" })
        EXPECT_FALSE(server.start(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(server.isRunning());
    const quint16 port = startServer();
    ASSERT_TRUE(server.isRunning());
    EXPECT_EQ(server.where(), QString::number(port));

    Client client(port);
    const QJsonObject reply = client.askJson(messageLine("hello", R"(,"origin":"POS 1")"));
    EXPECT_TRUE(reply.value("ok").toBool());
    EXPECT_FALSE(reply.value("key").toString().isEmpty());
    EXPECT_EQ(manager->getQueueCount(QStringLiteral("POS 1")), 1);

    const QByteArray guard = CommGlobal::acceptedGuardCode().toUtf8();
    const QList<std::pair<QByteArray, QString>> bad {
        { "not json\n", "not a JSON object" },
        { R"({"phone":"1","guardCode":")" + guard + "\"}\n", "phone and text are required" },
        { messageLine(QByteArray(161, 'x')), "text longer than 160 characters" },
        { messageLine("a", R"(,"phone":-912345678)"), "phone and text are required" },
        { messageLine("a", R"(,"phone":9123456.5)"), "phone and text are required" },
        { messageLine("a", R"(,"deliveryDate":"soon")"), "deliveryDate is not an ISO 8601 date and time" },
        { messageLine(R"(half a pair \ud800 alone)"), "the text is not valid Unicode" },
        { messageLine(R"(a\tb)"), "the text holds a control character the device cannot send" },
        { messageLine(R"(bell \u0007)"), "the text holds a control character the device cannot send" },
        { messageLine(R"(\ud83d\ude00)", R"(,"origin":"POS \udc00")"), "the origin is not valid Unicode" },
        { R"({"phone":"912345678","text":"no guard"})" "\n", "guardCode is missing or not the accepted one" },
        { R"({"phone":"912345678","text":"a","guardCode":"Wrongg"})" "\n", "guardCode is missing or not the accepted one" },
    };
    for (const auto& [line, error] : bad) {
        const QJsonObject r = client.askJson(line);
        EXPECT_FALSE(r.value("ok").toBool(true)) << line.constData();
        EXPECT_EQ(r.value("error").toString(), error) << line.constData();
    }
    EXPECT_EQ(manager->getQueueCount({}), 1);

    manager->maxQueued = 1;
    EXPECT_EQ(client.askJson(messageLine("over")).value("error").toString(), QStringLiteral("the queue is full (1 messages)"));
    server.stop();
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(server.where(), QString());
}

// A host reads the answers as the protocol writes them, "ok" first, byte for byte.
TEST_F(ServerTest, AnswersAreWrittenAsTheProtocolGivesThem)
{
    Client client(startServer());
    const QByteArray queued = client.ask(messageLine("hello"));
    const QString key = QJsonDocument::fromJson(queued).object().value("key").toString();
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(queued, R"({"ok":true,"key":")" + key.toUtf8() + R"("})");
    EXPECT_EQ(client.ask(R"({"phone":"912345678"})" "\n"), R"({"ok":false,"error":"phone and text are required"})");
    EXPECT_EQ(client.ask(messageLine("a", R"(,"deliveryDate":"soon")")),
              R"({"ok":false,"error":"deliveryDate is not an ISO 8601 date and time"})");
}

TEST_F(ServerTest, APhoneGivenAsAJsonNumberIsQueuedAsItsDigits)
{
    const quint16 port = startServer();
    Client client(port);
    for (const QByteArray number : { "351912345678", "912345678" }) {
        const QJsonObject reply = client.askJson(messageLine("a", R"(,"phone":)" + number));
        ASSERT_TRUE(reply.value("ok").toBool()) << reply.value("error").toString().toStdString();
        EXPECT_TRUE(manager->getQueue(0).contains(R"(phone=")" + QString::fromLatin1(number) + '"')) << number.constData();
    }
}

// The device would refuse such a phone at every attempt, long after the client was told "ok".
TEST_F(ServerTest, APhoneTheDeviceCanNeverDialIsRefusedAtOnce)
{
    const quint16 port = startServer();
    Client client(port);
    const struct {
        const char* phone;
        bool dialable;
    } cases[] = {
        { "912 ABC", false },
        { "123456789012345678901", false }, // 21 digits
        { "12345678901234567890123456", false },
        { "+", false },
        { " - ", false },
        { "91+2345678", false },
        { "912;345678", false },
        { "12345678901234567890", true }, // 20 digits
        { "+351 (91) 234-5678", true },
        { "91.234/5678", true },
        { "12 34 56 78 90 12 34 56 78", true }, // longer as typed than the queue file's phone column
        { "+351 (91) 234-5678 / 9 0", true },
    };
    int queued = 0;
    for (const auto& c : cases) {
        const QJsonObject r = client.askJson(messageLine("a", R"(,"phone":")" + QByteArray(c.phone) + '"'));
        EXPECT_EQ(r.value("ok").toBool(), c.dialable) << c.phone;
        if (c.dialable)
            ++queued;
        else
            EXPECT_EQ(r.value("error").toString(), QStringLiteral("the phone number is not a number the device can dial"))
                << c.phone;
        EXPECT_EQ(manager->getQueueCount({}), queued) << c.phone;
    }
}

TEST_F(ServerTest, ADeliveryTimeWithAnOffsetIsQueuedAsTheLocalTimeItStandsFor)
{
    // One hour east of UTC, so a time given in UTC is not the local one.
    const ScopedTimeZone oneHourEast("CET-1");
    const quint16 port = startServer();
    Client client(port);
    for (const QByteArray given : { "2030-01-01T12:00:00Z", "2030-01-01T17:00:00+05:00", "2030-01-01T13:00:00" }) {
        const QByteArray date = R"(,"deliveryDate":")" + given + '"';
        ASSERT_TRUE(client.askJson(messageLine("at", date)).value("ok").toBool()) << given.constData();
    }
    // What the queue window and the queue file get: the local time, with no offset of its own.
    const QString queue = manager->getQueue(0);
    EXPECT_EQ(queue.count(QStringLiteral("deliveryDate=\"2030-01-01T13:00:00.000\"")), 3) << qPrintable(queue);
}

// Summer time begins at 01:00 on the last Sunday of March: the clock goes from 00:59:59 to
// 02:00, and a local time given in between is due once the clock has passed it.
TEST_F(ServerTest, ADeliveryTimeTheClockSkipsIsQueuedForTheMomentAfterIt)
{
    const ScopedTimeZone summerTime("WET0WEST,M3.5.0/1,M10.5.0");
    const quint16 port = startServer();
    Client client(port);
    const struct {
        QByteArray given;
        QString queued;
    } cases[] = {
        { "2026-03-29T01:00:00", "2026-03-29T02:00:00.000" },
        { "2026-03-29T01:30:15.250", "2026-03-29T02:00:00.000" },
        { "2026-03-29T00:59:59", "2026-03-29T00:59:59.000" },
        { "2026-03-29T01:30:00Z", "2026-03-29T02:30:00.000" },
    };
    for (const auto& c : cases) {
        const QByteArray date = R"(,"deliveryDate":")" + c.given + '"';
        const QJsonObject r = client.askJson(messageLine("at", date));
        EXPECT_TRUE(r.value("ok").toBool()) << c.given.constData() << " " << qPrintable(r.value("error").toString());
    }
    const QString queue = manager->getQueue(0);
    for (const auto& c : cases)
        EXPECT_TRUE(queue.contains(QStringLiteral("deliveryDate=\"%1\"").arg(c.queued))) << c.given.constData() << qPrintable(queue);
    EXPECT_EQ(manager->getQueueCount({}), 4);
}

TEST_F(ServerTest, ALineOfExactlyTheLimitIsTakenALongerOneDropsTheClient)
{
    const quint16 port = startServer();
    QByteArray line = messageLine("padded");
    line.insert(1, QByteArray(CommTcpServer::maxLineLength - line.size() + 1, ' '));
    ASSERT_EQ(line.size(), CommTcpServer::maxLineLength + 1) << "the limit and the newline";
    Client exact(port);
    EXPECT_TRUE(exact.askJson(line).value("ok").toBool());

    Client longer(port);
    EXPECT_EQ(longer.ask(" " + line), QByteArray());
    EXPECT_TRUE(longer.dropped());
    Client unended(port);
    unended.socket.write(QByteArray(CommTcpServer::maxLineLength + 1, ' '));
    EXPECT_TRUE(unended.dropped());
    EXPECT_EQ(manager->getQueueCount({}), 1);
}

// A message queued in the pass that meets the overlong line is answered before the client
// goes: unanswered, the client would send it again and it would go out twice.
TEST_F(ServerTest, TheLinesBeforeAnOverlongOneAreAnsweredBeforeTheClientGoes)
{
    const quint16 port = startServer();
    const QByteArray overlong(CommTcpServer::maxLineLength + 2, ' ');
    for (const QByteArray& after : { overlong + "\n", overlong }) {
        Client client(port);
        const qint32 before = manager->getQueueCount({});
        client.socket.write(messageLine("first") + messageLine("second") + after);
        ASSERT_TRUE(client.dropped()) << "ended by a newline: " << after.endsWith('\n');
        const QList<QByteArray> answers = client.socket.readAll().trimmed().split('\n');
        ASSERT_EQ(answers.size(), 2) << "ended by a newline: " << after.endsWith('\n');
        for (const QByteArray& answer : answers)
            EXPECT_TRUE(QJsonDocument::fromJson(answer).object().value("ok").toBool()) << answer.constData();
        EXPECT_EQ(manager->getQueueCount({}), before + 2);
    }
}

TEST_F(ServerTest, PortInUseDoesNotStart)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    EXPECT_FALSE(server.start(QString::number(holder.serverPort())));
}

TEST_F(ServerTest, NetworkClientsAreRefusedByDefaultAndNeedTheSecretWhenAllowed)
{
    const QHostAddress network = networkAddress();
    if (network.isNull())
        GTEST_SKIP() << "this machine has no address besides loopback";
    const quint16 port = startServer();
    QTcpSocket outside;
    outside.connectToHost(network, port);
    EXPECT_FALSE(outside.waitForConnected(1000)) << "listens on loopback only";

    server.setListenAddress(QHostAddress::AnyIPv4);
    ASSERT_TRUE(server.start(QString::number(port)));
    {
        Client noSecretSet(port, network);
        EXPECT_FALSE(noSecretSet.askJson("{\"secret\":\"\"}\n").value("ok").toBool(true));
        EXPECT_TRUE(noSecretSet.dropped());
    }
    server.setSecret(QStringLiteral("s3cret-of-the-shop"));
    struct Case {
        QByteArray first;
        bool accepted;
    };
    for (const Case& c : { Case { messageLine("before the secret"), false },
                           Case { "{\"secret\":\"s3cret-of-the-shoq\"}\n", false },
                           Case { "{\"secret\":\"s3cret\"}\n", false },
                           Case { "{\"secret\":\"s3cret-of-the-shop\"}\n", true } }) {
        Client client(port, network);
        const QJsonObject reply = client.askJson(c.first);
        EXPECT_EQ(reply.value("ok").toBool(), c.accepted) << c.first.constData();
        if (!c.accepted) {
            EXPECT_EQ(reply.value("error").toString(), QStringLiteral("not authenticated: present the secret first"));
            EXPECT_TRUE(client.dropped());
            continue;
        }
        EXPECT_TRUE(client.askJson(messageLine("after the secret")).value("ok").toBool());
    }
    EXPECT_EQ(manager->getQueueCount({}), 1);
    Client local(port);
    EXPECT_TRUE(local.askJson(messageLine("loopback needs none")).value("ok").toBool());
}

TEST_F(ServerTest, IdleConnectionsTimeOutAndDoNotStarveLoopback)
{
    server.idleTimeoutMs = 3000;
    const QHostAddress network = networkAddress();
    server.setListenAddress(network.isNull() ? QHostAddress(QHostAddress::LocalHost) : QHostAddress::AnyIPv4);
    const quint16 port = startServer();

    std::vector<std::unique_ptr<Client>> idle;
    for (int i = 0; i < CommTcpServer::maxClients - 1; ++i)
        idle.push_back(std::make_unique<Client>(port));
    waitMs(50);
    if (!network.isNull()) {
        Client outsider(port, network);
        EXPECT_EQ(outsider.askJson("{\"secret\":\"x\"}\n").value("error").toString(), QStringLiteral("too many connections"))
            << "the last slot is loopback's";
    }
    Client last(port);
    EXPECT_TRUE(last.askJson(messageLine("in the kept slot")).value("ok").toBool());
    Client over(port);
    EXPECT_TRUE(over.askJson(messageLine("over")).value("ok").toBool()) << "in the place of the oldest silent one";
    EXPECT_TRUE(idle.front()->dropped());

    for (const auto& client : idle)
        EXPECT_TRUE(client->dropped()) << "silent past the time-out";
    Client later(port);
    EXPECT_TRUE(later.askJson(messageLine("room again")).value("ok").toBool());
}

TEST_F(ServerTest, WhenEverySlotHoldsAClientThatWasAnsweredANewcomerIsRefused)
{
    const quint16 port = startServer();
    std::vector<std::unique_ptr<Client>> served;
    for (int i = 0; i < CommTcpServer::maxClients; ++i) {
        served.push_back(std::make_unique<Client>(port));
        ASSERT_TRUE(served.back()->askJson(messageLine("here")).value("ok").toBool()) << i;
    }
    Client over(port);
    EXPECT_EQ(over.askJson(messageLine("over")).value("error").toString(), QStringLiteral("too many connections"));
}

TEST_F(ServerTest, OnlyWholeLinesKeepAConnectionOpen)
{
    server.idleTimeoutMs = 500;
    server.firstLineTimeoutMs = 500;
    const QHostAddress network = networkAddress();
    const QHostAddress loopback(QHostAddress::LocalHost);
    server.setListenAddress(network.isNull() ? loopback : QHostAddress::AnyIPv4);
    server.setSecret(QStringLiteral("k"));
    const quint16 port = startServer();
    struct Case {
        const char* peer;
        QHostAddress from;
        QByteArray sent; // every 100 ms, for four idle times
        bool kept;
    };
    std::vector<Case> cases { { "a byte at a time", loopback, " ", false },
                              { "a whole line each time", loopback, messageLine("again"), true } };
    if (!network.isNull())
        cases.push_back({ "its secret a byte at a time, from the network", network, " ", false });
    for (const Case& c : cases) {
        Client client(port, c.from);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 4 * server.idleTimeoutMs && client.socket.state() == QAbstractSocket::ConnectedState) {
            client.socket.write(c.sent);
            client.socket.readAll();
            waitMs(100);
        }
        EXPECT_EQ(client.socket.state() == QAbstractSocket::ConnectedState, c.kept) << c.peer;
    }
}

TEST_F(ServerTest, AClientThatDoesNotReadItsAnswersIsNoLongerServedAndGoes)
{
    server.idleTimeoutMs = 300;
    const quint16 port = startServer();
    // Short lines that each earn a longer answer, sent on and on, the answers never read.
    QByteArray batch;
    for (int i = 0; i < 20000; ++i)
        batch += "x\n";
    Client flooder(port);
    // What arrives stays in the kernel's buffers, and they are small.
    flooder.socket.setReadBufferSize(4096);
    flooder.socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 8000 && flooder.socket.state() == QAbstractSocket::ConnectedState) {
        if (flooder.socket.bytesToWrite() < 4 * batch.size())
            flooder.socket.write(batch);
        waitMs(20);
    }
    EXPECT_NE(flooder.socket.state(), QAbstractSocket::ConnectedState) << "answered for " << clock.elapsed() << " ms";
    Client other(port);
    EXPECT_TRUE(other.askJson(messageLine("still served")).value("ok").toBool());
}

namespace {
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

// A peer's connection that it neither reads nor closes.
int rawConnection(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return fd;
}
}

TEST_F(ServerTest, RefusedClientsThatStayConnectedHoldNoMoreThanAFewDescriptors)
{
    const quint16 port = startServer();
    waitMs(50);
    const int before = openDescriptors();
    constexpr int peers = 4 * CommTcpServer::maxClients;
    std::vector<int> held;
    while (held.size() < peers) {
        for (int i = 0; i < 16; ++i)
            held.push_back(rawConnection(port));
        waitMs(50); // the server takes them as they come, within its backlog
    }
    waitMs(200);
    const int serverSide = openDescriptors() - before - peers;
    EXPECT_LE(serverSide, 2 * CommTcpServer::maxClients) << "the server holds " << serverSide << " connections";
    for (const int fd : held)
        ::close(fd);
}

TEST_F(ServerTest, OnePeerAddressHoldsAFewConnectionsOnly)
{
    const QHostAddress network = networkAddress();
    if (network.isNull())
        GTEST_SKIP() << "this machine has no address besides loopback";
    server.setListenAddress(QHostAddress::AnyIPv4);
    server.setSecret(QStringLiteral("k"));
    const quint16 port = startServer();
    std::vector<std::unique_ptr<Client>> held;
    for (int i = 0; i < CommTcpServer::maxClientsPerPeer; ++i) {
        held.push_back(std::make_unique<Client>(port, network));
        EXPECT_TRUE(held.back()->askJson("{\"secret\":\"k\"}\n").value("ok").toBool()) << i;
    }
    Client fifth(port, network);
    EXPECT_EQ(fifth.askJson("{\"secret\":\"k\"}\n").value("error").toString(), QStringLiteral("too many connections"));
    Client local(port);
    EXPECT_TRUE(local.askJson(messageLine("loopback still")).value("ok").toBool());
}

namespace {
// Writes all of bytes to a raw connection while the server runs in this thread.
bool writeAll(int fd, QByteArray bytes)
{
    return eventually([&] {
        const ssize_t n = ::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL);
        if (n > 0)
            bytes.remove(0, n);
        return bytes.isEmpty();
    });
}

// What the server sends until it closes the connection; nothing more after ms.
QByteArray readToEnd(int fd, int ms = 5000)
{
    QByteArray got;
    eventually(
        [&] {
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                got.append(buffer, n);
            return n == 0 || (n < 0 && errno != EAGAIN);
        },
        ms);
    return got;
}

bool closedByServer(int fd, int ms)
{
    QElapsedTimer clock;
    clock.start();
    readToEnd(fd, ms);
    return clock.elapsed() < ms;
}

// A server that asks every client for the secret, as it does those from the network.
class SecretAskingServer : public CommTcpServer {
protected:
    bool trusted(const QHostAddress&) const override { return false; }
};

// Collects what the library logs while it lives.
class LogCapture {
public:
    LogCapture()
    {
        lines().clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            lines().append(text);
        });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler m_previous;
};
}

// A client that writes its lines and shuts down its sending side, as `nc -q` does, reads
// an answer to each whole line; a line left unfinished is no message.
TEST_F(ServerTest, AClientThatShutsDownItsSendingSideIsAnsweredEveryWholeLine)
{
    const quint16 port = startServer();
    const struct {
        QByteArray sent;
        int answers;
    } cases[] = {
        { messageLine("one"), 1 },
        { messageLine("one") + messageLine("two") + "not json\n", 3 },
        { messageLine("one") + R"({"phone":"912345678","text":"unfinished")", 1 },
    };
    int queued = 0;
    for (const auto& c : cases) {
        const int fd = rawConnection(port);
        ASSERT_TRUE(writeAll(fd, c.sent));
        ::shutdown(fd, SHUT_WR);
        const QList<QByteArray> answers = readToEnd(fd).split('\n');
        ::close(fd);
        ASSERT_EQ(answers.size(), c.answers + 1) << c.sent.constData();
        EXPECT_TRUE(answers.back().isEmpty());
        for (int i = 0; i < c.answers; ++i) {
            const QJsonObject answer = QJsonDocument::fromJson(answers[i]).object();
            if (answer.value("ok").toBool())
                ++queued;
            else
                EXPECT_EQ(answer.value("error").toString(), QStringLiteral("not a JSON object"));
        }
    }
    EXPECT_EQ(queued, 4);
    EXPECT_EQ(manager->getQueueCount({}), 4);
}

// Lines that arrive together share a commit, each still answered by its own fate, in order.
TEST_F(ServerTest, LinesSentTogetherAreAnsweredInOrderEachByItsOwnFate)
{
    const quint16 port = startServer();
    QByteArray lines;
    for (int i = 0; i < 200; ++i)
        lines += i % 50 == 7 ? messageLine("bad", R"(,"phone":"912 ABC")") : messageLine(QByteArray::number(i));
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<Client>(port));
        clients.back()->socket.write(lines);
    }
    QSet<QString> keys;
    for (auto& client : clients) {
        for (int i = 0; i < 200; ++i) {
            // A commit may take seconds on a loaded machine.
            ASSERT_TRUE(eventually([&] { return client->socket.canReadLine(); }, 10000)) << i;
            const QJsonObject answer = QJsonDocument::fromJson(client->socket.readLine()).object();
            EXPECT_EQ(answer.value("ok").toBool(), i % 50 != 7) << i;
            if (answer.value("ok").toBool())
                keys.insert(answer.value("key").toString());
        }
    }
    EXPECT_EQ(keys.size(), 3 * 196);
    CommSMSManager reread(dir.filePath("queue.dat"));
    EXPECT_EQ(reread.getQueueCount({}), 3 * 196) << "each answered ok is in the file";
}

TEST_F(ServerTest, WrongSecretsRefuseTheAddressForAWhileAndAreLoggedOnce)
{
    SecretAskingServer asking;
    asking.setManager(manager);
    asking.setSecret(QStringLiteral("right-secret"));
    asking.secretLockoutMs = 1500;
    const quint16 port = freePort();
    ASSERT_TRUE(asking.start(QString::number(port)));
    const LogCapture log;
    auto tryWith = [&](const QByteArray& secret) {
        Client client(port);
        return client.askJson(R"({"secret":")" + secret + "\"}\n").value("error").toString();
    };
    for (const QByteArray guess : { "guess-one", "guess-two", "guess-three" })
        EXPECT_EQ(tryWith(guess), QStringLiteral("not authenticated: present the secret first"));
    for (const QByteArray secret : { "guess-four", "right-secret" })
        EXPECT_EQ(tryWith(secret), QStringLiteral("too many wrong secrets: try again later")) << secret.constData();
    const QStringList said = log.lines().filter(QStringLiteral("wrong secrets"));
    ASSERT_EQ(said.size(), 1) << qPrintable(log.lines().join('\n'));
    EXPECT_TRUE(said.front().contains(QStringLiteral("127.0.0.1")));
    for (const char* secret : { "guess", "right-secret" })
        EXPECT_FALSE(log.lines().join('\n').contains(QLatin1String(secret)));

    waitMs(asking.secretLockoutMs + 100);
    EXPECT_EQ(tryWith("right-secret"), QString()) << "the right secret is taken again";
}

TEST_F(ServerTest, AConnectionThatCompletesNoLineSoonIsCutWhileAnsweredOnesStay)
{
    server.firstLineTimeoutMs = 700;
    const quint16 port = startServer();
    const int silent = rawConnection(port);
    const int trickling = rawConnection(port);
    Client talking(port);
    ASSERT_TRUE(talking.askJson(messageLine("hello")).value("ok").toBool());
    ASSERT_TRUE(writeAll(trickling, "{\"phone\":"));
    EXPECT_TRUE(closedByServer(silent, 2000));
    EXPECT_TRUE(closedByServer(trickling, 2000));
    EXPECT_EQ(talking.socket.state(), QAbstractSocket::ConnectedState) << "the idle time is longer";
    ::close(silent);
    ::close(trickling);
}

// One local process opens every slot and holds them with connections that say nothing,
// opening another whenever one is cut; a client that sends its line is still served.
TEST_F(ServerTest, AProcessHoldingEverySlotSilentlyDoesNotKeepOutAClientThatSendsItsLine)
{
    const quint16 port = startServer();
    std::vector<int> held;
    for (int i = 0; i < CommTcpServer::maxClients; ++i)
        held.push_back(rawConnection(port));
    waitMs(100);
    const auto renew = [&] {
        for (int& fd : held) {
            char byte;
            if (::recv(fd, &byte, 1, MSG_DONTWAIT) == 0) {
                ::close(fd);
                fd = rawConnection(port);
            }
        }
    };
    QElapsedTimer clock;
    clock.start();
    Client newcomer(port);
    newcomer.socket.write(messageLine("let me in"));
    const bool answered = eventually([&] {
        renew();
        return newcomer.socket.canReadLine();
    });
    EXPECT_TRUE(answered) << "no answer within " << clock.elapsed() << " ms";
    EXPECT_TRUE(QJsonDocument::fromJson(newcomer.socket.readLine()).object().value("ok").toBool());
    for (const int fd : held)
        ::close(fd);
}

// Answers that the client leaves unread pile up in the kernel's buffers, not only in the
// server's: counted there too, the client is no longer read and then cut.
TEST_F(ServerTest, AClientThatNeverReadsIsCutBeforeItQueuesMuch)
{
    server.unreadTimeoutMs = 1000;
    const quint16 port = startServer();
    const int fd = rawConnection(port);
    int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    QByteArray lines;
    for (int i = 0; i < 100; ++i)
        lines += messageLine("never read");
    QElapsedTimer clock;
    clock.start();
    bool cut = false;
    // Well beyond what it takes, for a loaded machine whose commits are slow.
    while (!cut && clock.elapsed() < 30000) {
        const ssize_t n = ::send(fd, lines.constData(), static_cast<size_t>(lines.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        cut = n < 0 && errno != EAGAIN;
        waitMs(n < 0 ? 20 : 1);
    }
    EXPECT_TRUE(cut) << "still connected after " << clock.elapsed() << " ms";
    const int queued = manager->getQueueCount({});
    // What 64 KiB of answers and a small receive buffer hold: some 2,600 answers.
    EXPECT_LT(queued, 4000);
    ::close(fd);
    Client other(port);
    EXPECT_TRUE(other.askJson(messageLine("still served")).value("ok").toBool());
}

TEST(CommFileServer, QueuesMessageFilesAndSetsBadOnesAside)
{
    QTemporaryDir dir;
    auto manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
    const QString intake = dir.filePath("in");
    QDir().mkpath(intake);
    auto in = [&](const char* name) { return intake + QLatin1Char('/') + QLatin1String(name); };
    CommFileServer server;
    EXPECT_FALSE(server.start({}));
    EXPECT_FALSE(server.start(dir.filePath(QStringLiteral("missing"))));

    writeFile(in("a.json"), messageLine("from a file"));
    writeFile(in("b.json"), "{broken");
    writeFile(in("c.tmp"), messageLine("not yet"));
    writeFile(in("u.json"), R"({"phone":"912345678","text":"no guard"})");
    writeFile(in("p.json"), messageLine("undialable", R"(,"phone":"912 ABC")"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(in("q.json")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(in("gone"), in("l.json")));
    ASSERT_TRUE(server.start(intake));
    EXPECT_EQ(server.where(), QDir(intake).absolutePath());
    EXPECT_EQ(manager->getQueueCount({}), 0);
    server.setManager(manager);
    EXPECT_EQ(manager->getQueueCount(QStringLiteral("File")), 1);
    EXPECT_FALSE(QFile::exists(in("a.json")));
    EXPECT_TRUE(QFile::exists(in("b.json.bad")));
    EXPECT_TRUE(QFile::exists(in("b.json.bad.txt")));
    EXPECT_TRUE(QFile::exists(in("u.json.bad"))) << "the guard code is checked for files too";
    EXPECT_TRUE(QFile::exists(in("p.json.bad"))) << "the phone is checked for files too";
    QFile note(in("p.json.bad.txt"));
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    EXPECT_EQ(note.readAll(), "the phone number is not a number the device can dial\n");
    struct stat st {};
    EXPECT_TRUE(::lstat(QFile::encodeName(in("q.json.bad")).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_EQ(fileContent(in("q.json.bad.txt")), "not a plain file\n");
    EXPECT_TRUE(QFileInfo(in("l.json.bad")).isSymLink());
    EXPECT_EQ(fileContent(in("l.json.bad.txt")), "a link, not a file\n");
    EXPECT_TRUE(QFile::exists(in("c.tmp")));

    // A file dropped while it runs arrives through the folder watch.
    writeFile(in("d.json"), messageLine("later"));
    EXPECT_TRUE(eventually([&] { return manager->getQueueCount({}) == 2; }));

    // A full queue leaves the file for later.
    manager->maxQueued = 2;
    writeFile(in("f.json"), messageLine("waits"));
    server.scan();
    EXPECT_TRUE(QFile::exists(in("f.json")));
    manager->maxQueued = 3;
    server.scan();
    EXPECT_FALSE(QFile::exists(in("f.json")));
    EXPECT_EQ(manager->getQueueCount({}), 3);

    server.stop();
    EXPECT_FALSE(server.isRunning());
    writeFile(in("e.json"), messageLine("stopped"));
    waitMs(100);
    EXPECT_EQ(manager->getQueueCount({}), 3);
}

TEST(CommFileServer, ANoteOnARefusedFileIsNeverWrittenThroughALinkLeftUnderItsName)
{
    QTemporaryDir dir;
    auto manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
    const QString intake = dir.filePath("in");
    QDir().mkpath(intake);
    // Someone who may drop files here leaves a link where the note on his broken file goes.
    const QString victim = dir.filePath("victim.txt");
    writeFile(victim, "the user's own file\n");
    ASSERT_TRUE(QFile::link(victim, intake + QStringLiteral("/x.json.bad.txt")));
    writeFile(intake + QStringLiteral("/x.json"), "{broken");

    CommFileServer server;
    server.setManager(manager);
    ASSERT_TRUE(server.start(intake));
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the user's own file\n"));
    const QFileInfo note(intake + QStringLiteral("/x.json.bad.txt"));
    EXPECT_FALSE(note.isSymLink());
    QFile noteFile(note.filePath());
    ASSERT_TRUE(noteFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(noteFile.readAll(), QByteArray("not a JSON object\n"));
}

// A refused file whose rename fails (here a folder holds the .bad name) is said once and
// left alone; another file dropped under its name is read.
TEST(CommFileServer, ARefusedFileThatCannotBeSetAsideIsReportedOnceAndNotReadAgain)
{
    QTemporaryDir dir;
    auto manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
    const QString intake = dir.filePath("in");
    QDir().mkpath(intake + QStringLiteral("/x.json.bad"));
    writeFile(intake + QStringLiteral("/x.json.bad/held"), "");
    writeFile(intake + QStringLiteral("/x.json"), "{broken");
    const auto said = [] {
        return LogCapture::lines().filter(QStringLiteral("x.json cannot be renamed")).size();
    };

    LogCapture log;
    CommFileServer server;
    server.setManager(manager);
    ASSERT_TRUE(server.start(intake));
    for (int scan = 0; scan < 3; ++scan)
        server.scan();
    EXPECT_EQ(said(), 1);
    EXPECT_EQ(LogCapture::lines().size(), 1) << LogCapture::lines().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(intake + QStringLiteral("/x.json")));
    ASSERT_TRUE(QFile::remove(intake + QStringLiteral("/x.json.bad.txt")));
    server.scan();
    EXPECT_FALSE(QFile::exists(intake + QStringLiteral("/x.json.bad.txt"))) << "refused again";

    QFile::remove(intake + QStringLiteral("/x.json"));
    writeFile(intake + QStringLiteral("/x.json"), messageLine("fixed"));
    server.scan();
    EXPECT_EQ(manager->getQueueCount({}), 1);
    EXPECT_FALSE(QFile::exists(intake + QStringLiteral("/x.json")));
}

TEST(CommFileServer, AFileLeftAfterItsCommitIsNotQueuedTwice)
{
    QTemporaryDir dir;
    auto manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
    const QByteArray bytes = messageLine("once");
    // As a crash leaves it: the message committed, the file still there.
    auto message = std::make_shared<CommMessage>();
    message->Phone = QStringLiteral("912345678");
    message->Text = QStringLiteral("once");
    message->DeliveryDate = QDateTime::currentDateTime();
    CommGlobal::stampMessage(*message, CommGlobal::acceptedGuardCode());
    const QString intake = QStringLiteral("m.json:")
        + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    ASSERT_TRUE(manager->sendMessage(message, intake));
    writeFile(dir.filePath("m.json"), bytes);
    writeFile(dir.filePath("other.json"), bytes);

    CommFileServer server;
    ASSERT_TRUE(server.start(dir.path()));
    server.setManager(std::make_shared<CommSMSManager>(dir.filePath("queue.dat")));
    CommSMSManager reread(dir.filePath("queue.dat"));
    EXPECT_EQ(reread.getQueueCount({}), 2) << "the left file is removed, another name with the same text is queued";
    EXPECT_FALSE(QFile::exists(dir.filePath("m.json")));
    EXPECT_FALSE(QFile::exists(dir.filePath("other.json")));
}

// A file the server may not read (another user's, closed to it) is refused as the others
// are, not left to sit in the folder unexplained.
TEST(CommFileServer, AFileTheServerMayNotReadIsSetAsideWithTheReason)
{
    QTemporaryDir dir;
    const QString intake = dir.filePath("in");
    QDir().mkpath(intake);
    const QString closed = intake + "/closed.json";
    writeFile(closed, messageLine("closed"));
    ASSERT_TRUE(QFile::setPermissions(closed, {}));
    // Root reads every file: then the server runs as another user, in a process of its own.
    constexpr uid_t nobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root)
        for (const QString& path : { dir.path(), intake })
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(2);
        auto manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
        CommFileServer server;
        if (!server.start(intake))
            ::_exit(3);
        server.setManager(manager);
        ::_exit(manager->getQueueCount({}) == 0 ? 0 : 4);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(QFileInfo::exists(closed));
    EXPECT_TRUE(QFileInfo::exists(closed + ".bad"));
    EXPECT_EQ(fileContent(closed + ".bad.txt"), "not readable by the server\n");
}

// A name that is not UTF-8 (a dropper that writes Latin-1, say) names no file the server
// can open by its text: it is set aside by its bytes, as a refused file is.
TEST(CommFileServer, AFileWhoseNameIsNotUtf8IsSetAsideWithTheReason)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("in"));
    const QByteArray name = QFile::encodeName(dir.filePath("in")) + "/mensagem-\xe7\xe3o.json";
    const QByteArray bytes = messageLine("latin");
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    ::close(fd);
    auto manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
    CommFileServer server;
    ASSERT_TRUE(server.start(dir.filePath("in")));
    server.setManager(manager);
    EXPECT_EQ(manager->getQueueCount({}), 0);
    struct stat st {};
    EXPECT_NE(::lstat(name.constData(), &st), 0);
    EXPECT_EQ(::lstat((name + ".bad").constData(), &st), 0);
    QFile note;
    const int noteFd = ::open((name + ".bad.txt").constData(), O_RDONLY);
    ASSERT_GE(noteFd, 0);
    ASSERT_TRUE(note.open(noteFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    EXPECT_EQ(note.readAll(), "the file name is not UTF-8\n");
}

namespace {
// Killed, as it were, between a file's commit and its removal.
class KilledBeforeRemovalFileServer : public CommFileServer {
protected:
    bool removeFile(const QString&) override { return true; }
};
}

TEST(CommFileServer, AFileAKillLeftAfterItsCommitIsRemovedAtTheRestartNotQueuedAgain)
{
    QTemporaryDir dir;
    const QString intake = dir.filePath("in");
    QDir().mkpath(intake);
    writeFile(intake + "/m.json", messageLine("once"));
    {
        KilledBeforeRemovalFileServer killed;
        ASSERT_TRUE(killed.start(intake));
        killed.setManager(std::make_shared<CommSMSManager>(dir.filePath("queue.dat")));
    }
    ASSERT_TRUE(QFile::exists(intake + "/m.json"));
    auto manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
    ASSERT_EQ(manager->getQueueCount({}), 1);
    CommFileServer restarted;
    ASSERT_TRUE(restarted.start(intake));
    restarted.setManager(manager);
    EXPECT_FALSE(QFile::exists(intake + "/m.json"));
    EXPECT_EQ(manager->getQueueCount({}), 1);
}

// A dropper that sends the same message again under the same name writes a new file: only
// the very file a crash left is taken for one already queued.
TEST(CommFileServer, TheSameMessageDroppedAgainUnderItsNameIsQueuedAgain)
{
    QTemporaryDir dir;
    const QString intake = dir.filePath("in");
    QDir().mkpath(intake);
    auto manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
    auto server = std::make_unique<CommFileServer>();
    ASSERT_TRUE(server->start(intake));
    server->setManager(manager);
    for (int dropped = 1; dropped <= 3; ++dropped) {
        if (dropped == 3) {
            // Also after a restart, while the others still wait in the queue.
            server = std::make_unique<CommFileServer>();
            manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
            ASSERT_TRUE(server->start(intake));
            server->setManager(manager);
        }
        writeFile(intake + "/m.json", messageLine("again"));
        server->scan();
        EXPECT_FALSE(QFile::exists(intake + "/m.json"));
        EXPECT_EQ(manager->getQueueCount({}), dropped);
    }
}

namespace {
// A folder whose files cannot be removed (a share that holds them open, say).
class StuckFileServer : public CommFileServer {
protected:
    bool removeFile(const QString&) override { return false; }
};
}

TEST(CommFileServer, AFileThatCannotBeRemovedIsTakenOnceEvenAfterItsMessageWent)
{
    QTemporaryDir dir;
    auto manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
    auto device = std::make_shared<FakeDevice>();
    manager->setDevice(device);
    const QString intake = dir.filePath("in");
    QDir().mkpath(intake);
    // Nothing can be written in the folder either, as when it lost its write right.
    QDir().mkpath(intake + "/" + CommFileServer::stuckListName);
    writeFile(intake + "/m.json", messageLine("once"));
    StuckFileServer server;
    ASSERT_TRUE(server.start(intake));
    server.setManager(manager);
    ASSERT_EQ(manager->getQueueCount({}), 1);
    manager->sendDue();
    ASSERT_EQ(device->sent.size(), 1);
    ASSERT_EQ(manager->getQueueCount({}), 0);
    server.scan();
    EXPECT_EQ(manager->getQueueCount({}), 0) << "the file left behind is not a new message";
    EXPECT_TRUE(QFile::exists(intake + "/m.json"));

    // Nor after a restart of the program.
    server.stop();
    manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
    StuckFileServer restarted;
    ASSERT_TRUE(restarted.start(intake));
    restarted.setManager(manager);
    EXPECT_EQ(manager->getQueueCount({}), 0) << "the file is still one already taken";

    // Once the file is gone, so is its entry: the same text under that name is a new message.
    QFile::remove(intake + "/m.json");
    restarted.scan();
    EXPECT_FALSE(QFile::exists(dir.filePath("queue.dat") + CommFileServer::stuckListSuffix));
    writeFile(intake + "/m.json", messageLine("once"));
    restarted.scan();
    EXPECT_EQ(manager->getQueueCount({}), 1);
}

// Whatever is done to such a file meanwhile (its mode changed, say), it is the one taken.
TEST(CommFileServer, AFileThatCannotBeRemovedStaysKnownWhenItsModeChanges)
{
    QTemporaryDir dir;
    auto manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
    auto device = std::make_shared<FakeDevice>();
    manager->setDevice(device);
    writeFile(dir.filePath("m.json"), messageLine("once"));
    StuckFileServer server;
    ASSERT_TRUE(server.start(dir.path()));
    server.setManager(manager);
    manager->sendDue();
    ASSERT_EQ(device->sent.size(), 1);
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("m.json"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    server.scan();
    EXPECT_EQ(manager->getQueueCount({}), 0);
}

// An earlier release listed such files in the folder itself.
TEST(CommFileServer, AFileListedAsTakenInTheFolderIsNotQueuedAgain)
{
    QTemporaryDir dir;
    auto manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
    const QByteArray bytes = messageLine("once");
    writeFile(dir.filePath("m.json"), bytes);
    writeFile(dir.filePath(CommFileServer::stuckListName),
              R"(["m.json:)" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + R"("])");
    StuckFileServer server;
    ASSERT_TRUE(server.start(dir.path()));
    server.setManager(manager);
    EXPECT_EQ(manager->getQueueCount({}), 0);
}

// Thousands of files dropped at once are taken in batches: a TCP client is answered
// between them, not once the folder is empty.
TEST(CommFileServer, AFolderFullOfFilesLeavesTcpClientsAnsweredSoon)
{
    QTemporaryDir dir;
    auto manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
    const QString intake = dir.filePath("in");
    QDir().mkpath(intake);
    constexpr int files = 3000;
    for (int i = 0; i < files; ++i)
        writeFile(intake + QStringLiteral("/%1.json").arg(i), messageLine("from the folder"));
    CommTcpServer tcp;
    tcp.setManager(manager);
    const quint16 port = ServerTest::freePort();
    ASSERT_TRUE(tcp.start(QString::number(port)));
    CommFileServer folder;
    folder.setManager(manager);

    std::promise<void> go;
    std::atomic<qint64> tookMs { -1 };
    qsizetype waiting = 0; // files still in the folder when the answer came
    QByteArray answer;
    std::thread client([&, started = go.get_future()] {
        started.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval wait { 20, 0 };
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QElapsedTimer clock;
        clock.start();
        const QByteArray line = messageLine("over TCP");
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0
            && ::send(fd, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL) == line.size()) {
            char buffer[256];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0)
                answer = QByteArray(buffer, n);
        }
        waiting = QDir(intake).entryList({ QStringLiteral("*.json") }, QDir::Files).size();
        tookMs = clock.elapsed();
        ::close(fd);
    });
    go.set_value();
    ASSERT_TRUE(folder.start(intake));
    EXPECT_TRUE(eventually([&] { return tookMs >= 0; }, 30000));
    client.join();
    EXPECT_TRUE(QJsonDocument::fromJson(answer).object().value("ok").toBool()) << answer.constData();
    // Answered between batches, not once the folder is empty, however slow the machine's commits.
    EXPECT_GT(waiting, files / 2) << "answered after " << tookMs << " ms";
    EXPECT_TRUE(eventually([&] { return manager->getQueueCount({}) == files + 1; }, 30000));
}

namespace {
// Someone who drops files in the folder swaps the next file for something else while the
// server takes the one before it.
class SwappingFileServer : public CommFileServer {
public:
    std::function<void()> swap;

protected:
    bool removeFile(const QString& path) override
    {
        if (swap)
            std::exchange(swap, nullptr)();
        return CommFileServer::removeFile(path);
    }
};
}

TEST(CommFileServer, AFileSwappedForALinkOrAPipeWhileTheFolderIsReadIsSetAsideUnread)
{
    struct Case {
        const char* planted;
        const char* reason;
    };
    for (const Case& c : { Case { "link", "a link, not a file\n" }, Case { "pipe", "not a plain file\n" } }) {
        SCOPED_TRACE(c.planted);
        QTemporaryDir dir;
        auto manager = std::make_shared<CommSMSManager>(dir.filePath("queue.dat"));
        const QString intake = dir.filePath("in");
        QDir().mkpath(intake);
        // A message file of the user's own, outside the folder, that a link would make the server send.
        const QString elsewhere = dir.filePath("elsewhere.json");
        writeFile(elsewhere, messageLine("not from the folder"));
        // A batch before it: the swap comes as the first is taken.
        for (int i = 0; i < CommFileServer::batchSize; ++i)
            writeFile(intake + QStringLiteral("/a%1.json").arg(i, 3, 10, QLatin1Char('0')), messageLine("first"));
        const QString next = intake + "/b.json";
        writeFile(next, messageLine("second"));

        SwappingFileServer server;
        server.swap = [&] {
            QFile::remove(next);
            if (QByteArray(c.planted) == "link")
                ASSERT_TRUE(QFile::link(elsewhere, next));
            else
                ASSERT_EQ(::mkfifo(QFile::encodeName(next).constData(), 0600), 0);
        };
        // Should the server wait for the pipe's writer, one comes after a while and ends the wait.
        std::promise<void> scanned;
        std::thread writer([&, done = scanned.get_future()] {
            if (done.wait_for(std::chrono::seconds(3)) == std::future_status::ready)
                return;
            const int fd = ::open(QFile::encodeName(next).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(server.start(intake));
        server.setManager(manager);
        const bool setAside = eventually([&] { return QFileInfo::exists(next + ".bad.txt"); }, 5000);
        const qint64 took = clock.elapsed();
        scanned.set_value();
        writer.join();

        EXPECT_TRUE(setAside);
        EXPECT_LT(took, 2500) << "waited on the pipe";
        EXPECT_EQ(manager->getQueueCount({}), CommFileServer::batchSize);
        EXPECT_FALSE(manager->getQueue(0).contains(QStringLiteral("not from the folder")));
        EXPECT_TRUE(QFileInfo::exists(next + ".bad") || QFileInfo(next + ".bad").isSymLink());
        EXPECT_EQ(fileContent(next + ".bad.txt"), QByteArray(c.reason));
        EXPECT_EQ(fileContent(elsewhere), messageLine("not from the folder"));
    }
}
