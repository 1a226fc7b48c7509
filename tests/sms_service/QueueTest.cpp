#include "Queue.h"
#include "TestPrinting.h"

#include <QFile>
#include <QTemporaryDir>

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

} // namespace
