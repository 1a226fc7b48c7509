#include "AutomationClient.h"
#include "AutomationPaths.h"
#include "AutomationTestSupport.h"
#include "ClassRecord.h"
#include "PeerCredentials.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace AutomationTest;

namespace {

bool processGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// The test server's processes now running.
QSet<qint64> serversRunning()
{
    const QString executable = QFileInfo(serverPath).canonicalFilePath();
    QSet<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == executable)
            found << pid;
    }
    return found;
}

using Lifetime = Fixture;

TEST_F(Lifetime, ASingleUseServerEndsWithItsObject)
{
    auto probe = AutomationClient::create(singleProbe);
    const qint64 pid = probe->call("Pid").toLong();
    probe->release();
    EXPECT_TRUE(eventually([&] { return processGone(pid); }));

    auto dropped = AutomationClient::create(singleProbe);
    const qint64 pid2 = dropped->call("Pid").toLong();
    dropped.reset(); // no release: the end of input is enough
    EXPECT_TRUE(eventually([&] { return processGone(pid2); }));
}

TEST_F(Lifetime, AServerStartedAheadServesTheObjectOrEndsUnused)
{
    const QSet<qint64> before = serversRunning();
    std::optional<StartedServer> started = AutomationClient::startAhead(singleProbe);
    ASSERT_TRUE(started);
    const QSet<qint64> ahead = serversRunning() - before;
    ASSERT_EQ(ahead.size(), 1);
    auto probe = AutomationClient::create(singleProbe, {}, std::move(started));
    EXPECT_EQ(probe->call("Pid").toLong(), *ahead.begin());
    EXPECT_EQ(serversRunning() - before, ahead) << "no second server";
    probe->release();
    EXPECT_TRUE(eventually([&] { return processGone(*ahead.begin()); }));

    std::optional<StartedServer> unused = AutomationClient::startAhead(singleProbe);
    ASSERT_TRUE(unused);
    const QSet<qint64> left = serversRunning() - before;
    ASSERT_EQ(left.size(), 1);
    unused.reset();
    EXPECT_TRUE(eventually([&] { return processGone(*left.begin()); }));

    // Only a single-use class has a server of its own to start.
    for (const QString& progId : {sharedProbe, QStringLiteral("Verno.TestDefines"), QStringLiteral("Verno.NoSuchClass")})
        EXPECT_FALSE(AutomationClient::startAhead(progId)) << progId.toStdString();
}

TEST_F(Lifetime, AnObjectNamesTheProcessThatServesIt)
{
    for (const QString& progId : {singleProbe, sharedProbe}) {
        auto probe = AutomationClient::create(progId);
        EXPECT_EQ(probe->serverProcessId(), probe->call("Pid").toLong()) << progId.toStdString();
    }
}

TEST_F(Lifetime, CallsToAServerThatDiedFailAsDisconnected)
{
    for (const QString& progId : {singleProbe, sharedProbe}) {
        auto probe = AutomationClient::create(progId);
        ::kill(pid_t(probe->call("Pid").toLong()), SIGKILL);
        EXPECT_EQ(errorOf([&] { probe->call("Add", {Variant(1)}); }).number, qint32(0x80010108u)) << progId.toStdString();
    }
}

TEST_F(Lifetime, AClientDyingWithoutReleaseLosesItsObjects)
{
    QProcess dying;
    dying.setProcessChannelMode(QProcess::ForwardedChannels);
    dying.start(serverPath, {QStringLiteral("--client-and-die")});
    ASSERT_TRUE(dying.waitForFinished(10000));
    EXPECT_EQ(dying.exitStatus(), QProcess::CrashExit);

    auto probe = AutomationClient::create(sharedProbe);
    EXPECT_TRUE(eventually([&] { return probe->call("LiveObjects").toLong() == 1; }));
}

TEST_F(Lifetime, TwoRacingStartsEndWithOneServer)
{
    QProcess first, second;
    for (QProcess* p : {&first, &second}) {
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(serverPath, {QStringLiteral("--automation-socket")});
    }
    // One of them finds the lock taken and leaves at once.
    EXPECT_TRUE(eventually([&] { return first.state() == QProcess::NotRunning || second.state() == QProcess::NotRunning; }));
    QProcess& loser = first.state() == QProcess::NotRunning ? first : second;
    QProcess& winner = &loser == &first ? second : first;
    EXPECT_EQ(loser.exitCode(), 0);
    EXPECT_EQ(winner.state(), QProcess::Running);
    {
        auto a = AutomationClient::create(sharedProbe), b = AutomationClient::create(sharedProbe);
        EXPECT_EQ(a->call("Pid").toLong(), qint32(winner.processId()));
        EXPECT_EQ(b->call("Pid").toLong(), qint32(winner.processId()));
    }
    EXPECT_TRUE(winner.waitForFinished(5000)) << "the server outlived its last client";
}

TEST_F(Lifetime, APeerOfAnotherUserIsRefused)
{
    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(serverPath, {QStringLiteral("--foreign-peers")});
    const QString socket = AutomationPaths::socketPath(serverPath);
    ASSERT_TRUE(eventually([&] { return QFileInfo::exists(socket); }));

    const RaisedError e = errorOf([] { AutomationClient::create(sharedProbe); });
    EXPECT_EQ(e.number, qint32(0x80010108u)) << e.what();
    EXPECT_TRUE(eventually([&] { return server.readAllStandardError().contains("refused"); }));
    server.kill();
    server.waitForFinished();
}

TEST_F(Lifetime, TheSocketFolderIsTheUsersAlone)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/Verno";
    ASSERT_EQ(::mkdir(QFile::encodeName(folder), 0755), 0);
    ASSERT_FALSE(AutomationPaths::runtimeFolder().isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link put in its place is not followed.
    ASSERT_EQ(::rmdir(QFile::encodeName(folder)), 0);
    ASSERT_EQ(::symlink("/tmp", QFile::encodeName(folder)), 0);
    EXPECT_TRUE(AutomationPaths::runtimeFolder().isEmpty());
    EXPECT_EQ(errorOf([] { AutomationClient::create(sharedProbe); }).number, AutomationClient::serverExecutionFailed);
    ::unlink(QFile::encodeName(folder));
}

TEST(PeerCredentials, TheKernelNamesThePeersUser)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_EQ(PeerCredentials::uidOf(pair[0]), std::optional<uid_t>(::geteuid()));
    EXPECT_TRUE(PeerCredentials::isSameUser({}, pair[0]));
    EXPECT_FALSE(PeerCredentials::isSameUser([](qintptr) { return std::optional<uid_t>(::geteuid() + 1); }, pair[0]));
    EXPECT_FALSE(PeerCredentials::isSameUser([](qintptr) { return std::optional<uid_t>(); }, pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_FALSE(PeerCredentials::uidOf(-1));
}

TEST(ClassRecords, RegistrationWritesOneRecordPerCreatableClass)
{
    registerServerOnce();
    const auto record = ClassRecord::find(QStringLiteral("VERNO.TESTPROBE"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->progId, QStringLiteral("Verno.TestProbe"));
    EXPECT_EQ(record->classId, QStringLiteral("{6D1C3F0A-2B4E-4C5D-9A8B-1F2E3D4C5B6A}"));
    EXPECT_EQ(QFileInfo(record->executable).canonicalFilePath(), QFileInfo(serverPath).canonicalFilePath());
    EXPECT_EQ(record->instancing, Instancing::SingleUse);
    EXPECT_EQ(ClassRecord::find(sharedProbe)->instancing, Instancing::MultiUse);
    EXPECT_FALSE(ClassRecord::find(QStringLiteral("Verno.TestDefines")));
    for (const char* bad : {"../x", "a/b", ".hidden", "a..b", "x.", "", "x\n", "Verno.Caf\u00e9", "a b"})
        EXPECT_TRUE(ClassRecord::fileFor(QString::fromUtf8(bad)).isEmpty()) << bad;
    EXPECT_TRUE(ClassRecord::fileFor(QStringLiteral("Verno.Test_Probe-2")).endsWith(QStringLiteral("/verno.test_probe-2.json")));
}

} // namespace
