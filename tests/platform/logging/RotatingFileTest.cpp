#include "RotatingFile.h"
#include "WaitingPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray record(int n)
{
    return QByteArray("record ") + QByteArray::number(n).rightJustified(4, '0') + '\n'; // 12 bytes
}

QByteArray readAll(const QStringList& files)
{
    QByteArray all;
    for (const QString& path : files) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        all += f.readAll();
    }
    return all;
}

TEST(RotatingFileTest, WritingPastTheCapRotatesAndKeepsTheNewestRecordsWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("logs/app.log"); // the folder is made on the first write
    const RotatingFile log(path, 100, 2);
    for (int n = 0; n < 40; ++n)
        ASSERT_TRUE(log.append(record(n)));

    const QStringList files = log.filesOldestFirst();
    ASSERT_EQ(files, (QStringList{path + ".2", path + ".1", path}));
    EXPECT_FALSE(QFile::exists(path + ".3"));
    QByteArray expected;
    for (const QString& f : files) {
        EXPECT_LE(QFileInfo(f).size(), 100) << f.toStdString();
        EXPECT_EQ(QFileInfo(f).size() % 12, 0) << "a record was split in " << f.toStdString();
    }
    // What is kept is the tail of what was written, in order.
    const QByteArray kept = readAll(files);
    for (int n = 40 - int(kept.size() / 12); n < 40; ++n)
        expected += record(n);
    EXPECT_EQ(kept, expected);
    EXPECT_GE(kept.size(), 200); // two full rotated files at least
}

TEST(RotatingFileTest, ARecordLargerThanTheCapStillGoesIntoAFileOfItsOwn)
{
    QTemporaryDir dir;
    const RotatingFile log(dir.filePath("big.log"), 10, 1);
    ASSERT_TRUE(log.append("small\n"));
    ASSERT_TRUE(log.append(QByteArray(50, 'x') + '\n'));
    ASSERT_TRUE(log.append("after\n"));
    EXPECT_EQ(readAll({dir.filePath("big.log.1")}), QByteArray(50, 'x') + '\n');
    EXPECT_EQ(readAll({dir.filePath("big.log")}), "after\n");
}

TEST(RotatingFileTest, WithoutAPathNothingIsWritten)
{
    EXPECT_FALSE(RotatingFile().append("x"));
    EXPECT_TRUE(RotatingFile().filesOldestFirst().isEmpty());
}

int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

TEST(RotatingFileTest, TheLogFoldersAreMadeForTheirOwnerOnly)
{
    QTemporaryDir base;
    ASSERT_TRUE(QDir().mkpath(base.filePath("state/Verno")));
    ASSERT_EQ(::chmod(QFile::encodeName(base.filePath("state")).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(base.filePath("state/Verno")).constData(), 0755), 0); // an older release's
    ASSERT_TRUE(RotatingFile(base.filePath("state/Verno/sends/Tessaly10.log"), 1000, 2).append("+351912345678 hello\n"));
    EXPECT_EQ(modeOf(base.filePath("state")), 0755);
    EXPECT_EQ(modeOf(base.filePath("state/Verno")), 0700);
    EXPECT_EQ(modeOf(base.filePath("state/Verno/sends")), 0700);
}

// A pipe in place of the log would hold every program that logs until someone read it,
// and a device is no log: neither is written, and the caller is told.
TEST(RotatingFileTest, OnlyAPlainFileIsWritten)
{
    QTemporaryDir dir;
    const WaitingPipe pipe(dir.filePath("app.log"));
    ASSERT_TRUE(pipe.made());
    const RotatingFile log(pipe.path());
    bool written = true;
    EXPECT_TRUE(pipe.runsWithoutWaiting([&] { written = log.append("no reader\n"); }));
    EXPECT_FALSE(written);

    // Nor with a reader at the other end.
    const int reader = ::open(QFile::encodeName(pipe.path()).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(log.append("a reader\n"));
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the record reached the pipe";
    ::close(reader);
    EXPECT_TRUE(pipe.isPipe());

    EXPECT_FALSE(RotatingFile("/dev/null").append("a device\n"));

    // A link to a plain file is written through, as before.
    ASSERT_TRUE(QFile::link(dir.filePath("real.log"), dir.filePath("linked.log")));
    EXPECT_TRUE(RotatingFile(dir.filePath("linked.log")).append("through\n"));
    EXPECT_EQ(readAll({dir.filePath("real.log")}), "through\n");
}

// Rotation takes the lock beside the log, and the lock's reader would wait on a pipe put
// there: the log goes over its cap instead, as with a lock held too long.
TEST(RotatingFileTest, APipeInPlaceOfTheLockDoesNotHoldAFullLog)
{
    QTemporaryDir dir;
    const RotatingFile log(dir.filePath("app.log"), 20, 2);
    ASSERT_TRUE(log.append(record(0)));
    const WaitingPipe pipe(dir.filePath("app.log.lock"));
    ASSERT_TRUE(pipe.made());
    bool written = false;
    EXPECT_TRUE(pipe.runsWithoutWaiting([&] { written = log.append(record(1)); }));
    EXPECT_TRUE(written);
    EXPECT_EQ(readAll({dir.filePath("app.log")}), record(0) + record(1));
    EXPECT_TRUE(pipe.isPipe());
}

} // namespace
