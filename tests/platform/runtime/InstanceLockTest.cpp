#include "InstanceLock.h"
#include "PrivateFolder.h"
#include "ScopedEnv.h"
#include "WaitingPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

struct InstanceLockTest : ::testing::Test {
    QTemporaryDir home;
    ScopedEnv tmp { "TMPDIR", QFile::encodeName(home.filePath("tmp")) };
    bool made = QDir().mkpath(home.filePath("tmp"));
};
}

TEST_F(InstanceLockTest, OneInstanceHoldsTheLockInTheUsersRuntimeFolderUntilItEnds)
{
    QDir().mkpath(home.filePath("runtime"));
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScopedEnv runtime { "XDG_RUNTIME_DIR", QFile::encodeName(home.filePath("runtime")) };
    {
        const InstanceLock first(QStringLiteral("Pellary10"));
        EXPECT_FALSE(first.anotherRunning());
        EXPECT_EQ(first.path(), home.filePath("runtime/Verno/Pellary10.lock"));
        EXPECT_EQ(modeOf(home.filePath("runtime/Verno")), 0700u);
        EXPECT_TRUE(InstanceLock(QStringLiteral("Pellary10")).anotherRunning());
        EXPECT_FALSE(InstanceLock(QStringLiteral("Dunmere")).anotherRunning()) << "each program its own lock";
        EXPECT_TRUE(first.held());
        EXPECT_FALSE(InstanceLock(QStringLiteral("Pellary10")).held());
    }
    EXPECT_FALSE(InstanceLock(QStringLiteral("Pellary10")).anotherRunning());
}

TEST_F(InstanceLockTest, WithoutARuntimeFolderAnotherUsersLockDoesNotCount)
{
    // A runtime folder that is not a folder, nor is Qt's own stand-in: there is none.
    const QString standIn = QDir::tempPath() + QStringLiteral("/runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    for (const QString& path : { home.filePath("not-a-folder"), standIn }) {
        QFile blocker(path);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    ScopedEnv runtime { "XDG_RUNTIME_DIR", QFile::encodeName(home.filePath("not-a-folder")) };
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), QString());
    // Another user's instance under the name every user shared.
    QLockFile other(QDir::tempPath() + QStringLiteral("/Pellary10.lock"));
    ASSERT_TRUE(other.tryLock(0));

    const InstanceLock mine(QStringLiteral("Pellary10"));
    EXPECT_FALSE(mine.anotherRunning());
    const QString folder = QDir::tempPath() + QStringLiteral("/Verno-%1").arg(::geteuid());
    EXPECT_EQ(QFileInfo(mine.path()).absolutePath(), folder);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_TRUE(InstanceLock(QStringLiteral("Pellary10")).anotherRunning());
}

TEST_F(InstanceLockTest, AFolderThatIsNotPrivateIsTightenedOrRefused)
{
    const QString open = home.filePath("open");
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    EXPECT_EQ(PrivateFolder::ensure(open), open + "/");
    EXPECT_EQ(modeOf(open), 0700u);

    const QString link = home.filePath("link");
    QFile::link(open, link);
    EXPECT_EQ(PrivateFolder::ensure(link), QString());
    EXPECT_EQ(PrivateFolder::ensure(home.filePath("missing/deeper")), QString());
}

// The lock's owner is read from the lock file, and reading a pipe put in its place would
// hold the program's start waiting for a writer: it is a lock that cannot be made, and the
// program starts, as when the folder is unusable.
TEST_F(InstanceLockTest, APipeInPlaceOfTheLockDoesNotHoldTheStart)
{
    QDir().mkpath(home.filePath("runtime/Verno"));
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(home.filePath("runtime/Verno"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScopedEnv runtime { "XDG_RUNTIME_DIR", QFile::encodeName(home.filePath("runtime")) };
    const WaitingPipe pipe(home.filePath("runtime/Verno/Pellary10.lock"));
    ASSERT_TRUE(pipe.made());
    bool another = true;
    bool held = true;
    EXPECT_TRUE(pipe.runsWithoutWaiting([&] {
        const InstanceLock lock(QStringLiteral("Pellary10"));
        another = lock.anotherRunning();
        held = lock.held();
    }));
    EXPECT_FALSE(another);
    EXPECT_FALSE(held);
    EXPECT_TRUE(pipe.isPipe());
}
