#include "CheckedSaveFile.h"
#include "SmallFileSystem.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool saveAs(const QString& path, const QByteArray& text, int pieces)
{
    CheckedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int i = 0; i < pieces; ++i)
        file.write(text);
    return file.commit();
}

qsizetype openHandles()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

TEST(CheckedSaveFileTest, ReplacesTheFileWithEverythingWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved"));
    ASSERT_TRUE(saveAs(path, "old", 1));
    ASSERT_TRUE(saveAs(path, QByteArray(70000, 'n'), 3));
    EXPECT_EQ(contentOf(path), QByteArray(210000, 'n'));
}

// The old file of a big save is let go on a thread: the new text is in its place when the
// commit returns, and the handle that held the old one is closed soon after.
TEST(CheckedSaveFileTest, LetsGoOfABigReplacedFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved"));
    ASSERT_TRUE(saveAs(path, QByteArray(CheckedSaveFile::releasedAsideFrom, 'o'), 1));
    const qsizetype handlesBefore = openHandles();
    ASSERT_TRUE(saveAs(path, "new", 1));
    EXPECT_EQ(contentOf(path), "new");
    for (QDeadlineTimer deadline(10000); openHandles() > handlesBefore && !deadline.hasExpired();)
        QThread::msleep(5);
    EXPECT_EQ(openHandles(), handlesBefore);
}

// A disk that fills before or during the save: the old file stays as it was and no
// temporary file is left. Qt 6.4's own QSaveFile commits the first case with an empty file
// (the buffer's flush fails unseen) and, unbuffered, the others cut short (the write that
// meets the full disk answers the part it wrote).
TEST(CheckedSaveFileTest, AFullDiskFailsTheCommitAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const SmallFileSystem small(dir.filePath(QStringLiteral("small")));
    if (!small.mounted())
        GTEST_SKIP() << "no file system can be mounted here: " << small.error().toStdString();
    struct Case {
        const char* what;
        bool fullBefore;
        qsizetype bytes;
        int pieces;
    };
    const Case cases[] = {
        {"a small text on a full disk", true, 10, 1},
        {"one write larger than the space left", false, 200000, 1},
        {"many writes past the space left", false, 4096, 40},
    };
    const QString path = small.filePath(QStringLiteral("saved"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(saveAs(path, "old", 1));
        if (c.fullBefore) {
            ASSERT_TRUE(small.fill(QStringLiteral("filler")));
        }
        CheckedSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < c.pieces; ++i)
            file.write(QByteArray(c.bytes, 'n'));
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.errorString(), SmallFileSystem::fullReason());
        EXPECT_EQ(contentOf(path), "old");
        QFile::remove(small.filePath(QStringLiteral("filler")));
        EXPECT_EQ(small.files(), QStringList({QStringLiteral("saved")}));
    }
}

// Killed at any moment of the save, a process leaves the old file as it was and no part of
// the new one beside it.
TEST(CheckedSaveFileTest, AProcessKilledDuringTheSaveLeavesOnlyTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved"));
    ASSERT_TRUE(saveAs(path, "old", 1));
    for (const bool synced : {false, true}) {
        SCOPED_TRACE(synced ? "after a flush" : "while writing");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CheckedSaveFile file(path);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(QByteArray(100000, 'n'));
                if (synced)
                    ::fsync(file.handle());
            }
            ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(contentOf(path), "old");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({QStringLiteral("saved")}));
    }
}

} // namespace
