#include "CommFileServer.h"
#include "CommGlobal.h"
#include "CommSMSManager.h"
#include "CommTcpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {
QByteArray ask(quint16 port, const QByteArray& line)
{
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    if (!client.waitForConnected(2000))
        return "no connection";
    client.write(line);
    for (int i = 0; i < 50 && !client.canReadLine(); ++i) {
        QCoreApplication::processEvents();
        client.waitForReadyRead(20);
    }
    return client.readLine().trimmed();
}

void waitMs(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
}

TEST(CommTcpServer, QueuesEachMessageLineAndAnswersIt)
{
    auto manager = std::make_shared<CommSMSManager>();
    CommTcpServer server(QHostAddress::LocalHost);
    server.setManager(manager);
    for (const char* bad : { "", "0", "65536", "99a9", "-1" })
        EXPECT_FALSE(server.start(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(server.isRunning());

    // A free port: let the system pick one, then start on it as text.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    ASSERT_TRUE(server.start(QString::number(port)));
    ASSERT_TRUE(server.isRunning());

    const QJsonObject reply = QJsonDocument::fromJson(
        ask(port, R"({"phone":"912345678","text":"hello","origin":"POS 1"})" "\n")).object();
    EXPECT_TRUE(reply.value("ok").toBool());
    EXPECT_FALSE(reply.value("key").toString().isEmpty());
    EXPECT_EQ(manager->getQueueCount(QStringLiteral("POS 1")), 1);

    for (const QByteArray& bad : { QByteArray("not json\n"), QByteArray(R"({"phone":"1"})" "\n"),
                                   QByteArray(R"({"phone":"1","text":")") + QByteArray(161, 'x') + "\"}\n",
                                   QByteArray(R"({"phone":"1","text":"a","deliveryDate":"soon"})" "\n") })
        EXPECT_FALSE(QJsonDocument::fromJson(ask(port, bad)).object().value("ok").toBool(true)) << bad.constData();
    EXPECT_EQ(manager->getQueueCount({}), 1);

    EXPECT_EQ(ask(port, QByteArray(CommTcpServer::maxLineLength + 10, 'x') + "\n"), QByteArray()) << "dropped";
    server.stop();
    EXPECT_FALSE(server.isRunning());
}

TEST(CommTcpServer, PortInUseDoesNotStart)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    CommTcpServer server(QHostAddress::LocalHost);
    EXPECT_FALSE(server.start(QString::number(holder.serverPort())));
}

TEST(CommFileServer, QueuesMessageFilesAndSetsBadOnesAside)
{
    QTemporaryDir dir;
    auto manager = std::make_shared<CommSMSManager>();
    CommFileServer server;
    EXPECT_FALSE(server.start({}));
    EXPECT_FALSE(server.start(dir.filePath(QStringLiteral("missing"))));

    writeFile(dir.filePath("a.json"), R"({"phone":"912345678","text":"from a file"})");
    writeFile(dir.filePath("b.json"), "{broken");
    writeFile(dir.filePath("c.tmp"), R"({"phone":"1","text":"not yet"})");
    ASSERT_TRUE(server.start(dir.path()));
    EXPECT_EQ(manager->getQueueCount({}), 0);
    server.setManager(manager);
    EXPECT_EQ(manager->getQueueCount(QStringLiteral("File")), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("a.json")));
    EXPECT_TRUE(QFile::exists(dir.filePath("b.json.bad")));
    EXPECT_TRUE(QFile::exists(dir.filePath("b.json.bad.txt")));
    EXPECT_TRUE(QFile::exists(dir.filePath("c.tmp")));

    // A file dropped while it runs arrives through the folder watch.
    writeFile(dir.filePath("d.json"), R"({"phone":"912345678","text":"later"})");
    for (int i = 0; i < 100 && manager->getQueueCount({}) < 2; ++i)
        waitMs(20);
    EXPECT_EQ(manager->getQueueCount({}), 2);

    server.stop();
    EXPECT_FALSE(server.isRunning());
    writeFile(dir.filePath("e.json"), R"({"phone":"912345678","text":"stopped"})");
    waitMs(100);
    EXPECT_EQ(manager->getQueueCount({}), 2);
}
