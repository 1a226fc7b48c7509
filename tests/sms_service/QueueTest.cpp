#include "Queue.h"
#include "QueueLock.h"
#include "TestPrinting.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

class QueueTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("Verno/Tessaly10"));
    QList<qint32> changes;
    std::unique_ptr<Queue> queue = open();

    std::unique_ptr<Queue> open()
    {
        auto q = std::make_unique<Queue>(folder);
        QObject::connect(q.get(), &Queue::QueueChanged, q.get(), [this](qint32 size) { changes.append(size); });
        return q;
    }
};

TEST_F(QueueTest, FirstStartMakesFolderAndEmptyFile)
{
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Tessaly10.dat")));
    EXPECT_EQ(queue->Count(), 0);
    QueueRow item{7, "keep", "me", 1.5};
    EXPECT_FALSE(queue->GetItem(item));
    EXPECT_EQ(item.phone, "keep");
    EXPECT_EQ(item.id, 7);
}

TEST_F(QueueTest, RowsAddedWithoutCommitWaitForOneCommit)
{
    queue->AddItem("2", "later", 45001, false);
    queue->AddItem("1", "earlier", 45000, false);
    EXPECT_EQ(changes, QList<qint32>());
    EXPECT_EQ(open()->Count(), 0); // nothing written yet
    queue->commitUpdate();
    EXPECT_EQ(changes, QList<qint32>({2}));
    QueueRow item;
    ASSERT_TRUE(open()->GetItem(item));
    EXPECT_EQ(item.phone, "1");
}

TEST_F(QueueTest, RemoveAndClearRaiseOnlyWhenSomethingChanged)
{
    EXPECT_FALSE(queue->Clear());
    EXPECT_FALSE(queue->RemoveItem(1));
    queue->AddItem("1", "a", 45000, true);
    QueueRow item;
    ASSERT_TRUE(queue->GetItem(item));
    EXPECT_TRUE(queue->RemoveItem(item.id));
    queue->AddItem("2", "b", 45000, true);
    EXPECT_FALSE(queue->RemoveItem(item.id)); // already gone
    EXPECT_TRUE(queue->Clear());
    EXPECT_EQ(changes, QList<qint32>({1, 0, 1, 0}));
}

int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// The queue keeps customers' numbers and texts: its folder and files are the user's only,
// also when another program held the file and the removal had to be recorded beside it.
TEST_F(QueueTest, FolderAndFilesAreTheUsersOnly)
{
    queue->AddItem("1", "a", 45000, true);
    QueueRow item;
    ASSERT_TRUE(queue->GetItem(item));
    {
        QueueLock lock(folder + "/Tessaly10.dat");
        EXPECT_TRUE(queue->RemoveItem(item.id));
    }
    EXPECT_EQ(modeOf(dir.filePath("Verno")), 0700);
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(folder + "/Tessaly10.dat"), 0600);
    EXPECT_EQ(modeOf(folder + "/" + Queue::removalsFileName()), 0600);
    for (const char* name : {"Tessaly10.dat", "Tessaly10.dat-wal", "Tessaly10.dat-shm"}) {
        if (QFile::exists(folder + "/" + name)) {
            EXPECT_EQ(modeOf(folder + "/" + name), 0600) << name;
        }
    }

    queue.reset();
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "/Tessaly10.dat").constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    queue = open(); // as an older release left them
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(folder + "/Tessaly10.dat"), 0600);
}

// A removal the held file did not take is stored when the queue is opened again; the record
// belongs to that file: a new queue file numbers its rows from 1 again.
TEST_F(QueueTest, ARecordedRemovalIsStoredAtTheNextOpenOfItsOwnFile)
{
    const auto removeWhileHeld = [this] {
        QueueRow item;
        ASSERT_TRUE(queue->GetItem(item));
        QueueLock lock(folder + "/Tessaly10.dat");
        EXPECT_TRUE(queue->RemoveItem(item.id));
    };
    queue->AddItem("1", "a", 45000, true);
    queue->AddItem("2", "b", 45001, true);
    removeWhileHeld();
    EXPECT_EQ(changes, QList<qint32>({1, 2, 1}));
    EXPECT_EQ(queue->Count(), 1);
    QueueRow item;
    ASSERT_TRUE(queue->GetItem(item));
    EXPECT_EQ(item.phone, "2");
    queue = open();
    EXPECT_EQ(queue->Count(), 1);
    EXPECT_EQ(QueueStore(folder + "/Tessaly10.dat").count(), 1) << "the open stored the removal";
    EXPECT_FALSE(QFile::exists(folder + "/" + Queue::removalsFileName()));

    removeWhileHeld(); // "2", id 2, recorded
    queue.reset();
    for (const char* name : {"Tessaly10.dat", "Tessaly10.dat-wal", "Tessaly10.dat-shm"})
        QFile::remove(folder + "/" + name);
    queue = open();
    queue->AddItem("x", "x", 45000, false);
    queue->AddItem("y", "y", 45001, true); // ids 1 and 2 again
    EXPECT_EQ(queue->Count(), 2);
    EXPECT_EQ(queue->GetQueueItems().size(), 2);
}

} // namespace
