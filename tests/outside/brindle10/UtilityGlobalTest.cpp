#include "ErrorOf.h"
#include "ScopedEnv.h"
#include "SmallFileSystem.h"
#include "UtilityGlobal.h"
#include "clsTimer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

TEST(UtilityGlobal, FoldersFollowXdg)
{
    QTemporaryDir home;
    ScopedEnv data("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    ScopedEnv state("XDG_STATE_HOME", (home.path() + QStringLiteral("/state")).toUtf8());
    const UtilityGlobal& g = UtilityGlobal::instance();
    EXPECT_EQ(g.getCompanyDataFolder(QStringLiteral("Verno")), home.path() + QStringLiteral("/data/Verno/"));
    const QString logs = g.getLogFolder();
    EXPECT_EQ(logs, home.path() + QStringLiteral("/state/Verno/"));
    EXPECT_FALSE(QDir(logs).exists()) << "the programs make the log folder, not the look-up";

    bool made = false;
    g.ensureFolder(home.path() + QStringLiteral("/data/Verno/Tessaly10"), made);
    EXPECT_TRUE(made);
    writeFile(home.path() + QStringLiteral("/file"), "x");
    g.ensureFolder(home.path() + QStringLiteral("/file/sub"), made);
    EXPECT_FALSE(made);
}

TEST(FileSystem, ACopyOntoAFullDiskIsRefusedAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    const SmallFileSystem small(dir.filePath(QStringLiteral("small")));
    if (!small.mounted())
        GTEST_SKIP() << "no file system can be mounted here: " << small.error().toStdString();
    const FileSystem& fs = UtilityGlobal::instance().getFileSystem();
    const QString a = dir.filePath(QStringLiteral("a.tpl"));
    const QString b = small.filePath(QStringLiteral("b.tpl"));
    writeFile(a, "new");
    writeFile(b, "old");
    ASSERT_TRUE(small.fill(QStringLiteral("filler")));
    EXPECT_EQ(errorOf([&] { fs.CopyFile(a, b); }), FileSystem::PermissionDenied);
    EXPECT_EQ(readFile(b), QByteArray("old"));
    EXPECT_EQ(small.files(), QStringList({QStringLiteral("b.tpl"), QStringLiteral("filler")}));
}

TEST(FileSystem, CopyReplacesOrRefuses)
{
    QTemporaryDir dir;
    const FileSystem& fs = UtilityGlobal::instance().getFileSystem();
    const QString a = fs.BuildPath(dir.path(), QStringLiteral("a.tpl"));
    const QString b = fs.BuildPath(dir.path() + QLatin1Char('/'), QStringLiteral("b.tpl"));
    EXPECT_EQ(b, dir.path() + QStringLiteral("/b.tpl"));
    writeFile(a, "new");
    writeFile(b, "old");
    EXPECT_EQ(errorOf([&] { fs.CopyFile(a, b, false); }), FileSystem::FileAlreadyExists);
    EXPECT_EQ(readFile(b), QByteArray("old"));
    fs.CopyFile(a, b);
    EXPECT_EQ(readFile(b), QByteArray("new"));
    EXPECT_EQ(errorOf([&] { fs.CopyFile(dir.path() + QStringLiteral("/none"), b); }), FileSystem::FileNotFound);
    EXPECT_EQ(errorOf([&] { fs.CopyFile(a, dir.path() + QStringLiteral("/no/such/folder/c")); }),
              FileSystem::PermissionDenied);
    fs.DeleteFile(a);
    EXPECT_FALSE(fs.FileExists(a));
    EXPECT_EQ(errorOf([&] { fs.DeleteFile(a); }), FileSystem::FileNotFound);
    EXPECT_TRUE(fs.FolderExists(dir.path()));
}

TEST(Timer, RaisesTimerWhileEnabled)
{
    clsTimer timer;
    timer.setInterval(5);
    int ticks = 0;
    QEventLoop loop;
    QObject::connect(&timer, &clsTimer::Timer, &loop, [&](qint32 ms) {
        EXPECT_GE(ms, 0);
        if (++ticks == 2)
            loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    timer.setEnabled(true);
    EXPECT_TRUE(timer.getEnabled());
    loop.exec();
    EXPECT_EQ(ticks, 2);
    timer.setEnabled(false);
    EXPECT_FALSE(timer.getEnabled());
    EXPECT_EQ(timer.getInterval(), 5);
}
