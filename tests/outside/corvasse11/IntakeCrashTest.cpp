#include "CommGlobal.h"
#include "CommSMSManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

namespace {
QByteArray messageJson(const QString& text)
{
    const QJsonObject o { { "phone", "912345678" },
                          { "text", text },
                          { "guardCode", CommGlobal::acceptedGuardCode() },
                          { "deliveryDate", "2099-01-01T00:00:00" } };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

qsizetype waitingFiles(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("*.json") }, QDir::Files).size();
}
}

// The intake runs in a child process that is killed with SIGKILL at random moments, in
// the middle of commits too, while it takes 500 TCP messages and 500 files; it is started
// again after each kill. Every message answered ok, and every file it removed, is in the
// queue file at the end, each file's once.
TEST(IntakeCrash, NothingAnsweredOkOrTakenFromTheFolderIsLost)
{
    QTemporaryDir dir;
    const QString queue = dir.filePath("queue.dat");
    const QString folder = dir.filePath("in");
    ASSERT_TRUE(QDir().mkpath(folder));
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(probe.serverPort());
    probe.close();

    constexpr int tcpCount = 500;
    constexpr int fileCount = 500;
    constexpr int kills = 25;
    const unsigned seed = std::random_device {}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifetimeMs(10, 250);

    int answered = 0; // TCP messages 0 .. answered-1 were answered ok
    int written = 0;  // files 0 .. written-1 were put in the folder
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round <= kills; ++round) {
        if (answered == tcpCount && written == fileCount && round < kills)
            round = kills; // all handed over: the last run takes what waits in the folder
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(INTAKE_CHILD), { queue, folder, port });
        ASSERT_TRUE(child.waitForReadyRead(20000)) << "round " << round;
        ASSERT_EQ(child.readLine().trimmed(), QByteArray("ready"));
        const bool last = round == kills;
        const qint64 killAt = clock.elapsed() + lifetimeMs(random);

        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port.toUShort());
        ASSERT_TRUE(client.waitForConnected(5000));
        while (last || clock.elapsed() < killAt) {
            for (int k = 0; k < 2 && written < fileCount; ++k, ++written) {
                const QString name = folder + QStringLiteral("/f%1").arg(written);
                QFile file(name + QStringLiteral(".tmp"));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(messageJson(QStringLiteral("file-%1").arg(written)));
                file.close();
                ASSERT_TRUE(QFile::rename(name + QStringLiteral(".tmp"), name + QStringLiteral(".json")));
            }
            if (answered == tcpCount) {
                if (!last)
                    break;
                for (int i = 0; i < 2000 && waitingFiles(folder) > 0; ++i)
                    child.waitForFinished(10);
                break;
            }
            client.write(messageJson(QStringLiteral("tcp-%1").arg(answered)) + '\n');
            while (!client.canReadLine() && (last || clock.elapsed() < killAt))
                if (!client.waitForReadyRead(last ? 5000 : qMax<qint64>(1, killAt - clock.elapsed())) && last)
                    break;
            if (!client.canReadLine())
                break; // killed while it commits: the message is sent again to the next one
            const QJsonObject reply = QJsonDocument::fromJson(client.readLine()).object();
            ASSERT_TRUE(reply.value("ok").toBool()) << reply.value("error").toString().toStdString();
            ++answered;
        }
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished(5000);
        ASSERT_LT(clock.elapsed(), 240000) << "bounded in time";
    }
    ASSERT_EQ(answered, tcpCount);
    ASSERT_EQ(written, fileCount);
    EXPECT_EQ(waitingFiles(folder), 0);
    EXPECT_TRUE(QDir(folder).entryList({ QStringLiteral("*.bad") }, QDir::Files).isEmpty());

    const QString xml = CommSMSManager(queue).getQueue(0);
    for (int i = 0; i < tcpCount; ++i)
        EXPECT_TRUE(xml.contains(QStringLiteral(">tcp-%1<").arg(i))) << "TCP message " << i;
    // A file is taken once: one a kill left behind after its commit is not queued again.
    for (int i = 0; i < fileCount; ++i)
        EXPECT_EQ(xml.count(QStringLiteral(">file-%1<").arg(i)), 1) << "file " << i;
}
