#include "QueueStore.h"

#include "ErrorOf.h"
#include "QueueLock.h"
#include "WaitingPipe.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <future>
#include <optional>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QueueRow row(const QString& phone, double date, const QString& message = QStringLiteral("text"))
{
    return QueueRow{0, phone, message, date};
}

QStringList phones(const QList<QueueRow>& rows)
{
    QStringList result;
    for (const QueueRow& r : rows)
        result.append(r.phone);
    return result;
}

// Another program's write transaction on the file for a while, from a thread: the lock is
// held once this returns, and let go 300 ms later.
std::thread heldForAWhile(const QString& path)
{
    std::promise<void> locked;
    std::future<void> held = locked.get_future();
    std::thread other([&path, locked = std::move(locked)]() mutable {
        QueueLock lock(path);
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    held.wait();
    return other;
}

class QueueStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Tessaly10.dat"));
};

TEST_F(QueueStoreTest, NewFileIsCreatedEmptyAndRowsAreReadBack)
{
    {
        QueueStore store(path);
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(store.count(), 0);
        EXPECT_FALSE(store.earliest().has_value());
        store.insert({row("+4930", 45000.5, QString::fromUtf8("Grüße ✓"))});
    }
    QueueStore reopened(path);
    ASSERT_EQ(reopened.count(), 1);
    const QueueRow r = *reopened.earliest();
    EXPECT_EQ(r.phone, "+4930");
    EXPECT_EQ(r.message, QString::fromUtf8("Grüße ✓"));
    EXPECT_EQ(r.deliveryDate, 45000.5);
    EXPECT_GT(r.id, 0);
}

TEST_F(QueueStoreTest, EarliestDeliveryFirstAndEqualTimesInQueueOrder)
{
    QueueStore store(path);
    store.insert({row("late", 45001.0), row("b", 45000.25), row("early", 45000.0)});
    store.insert({row("c", 45000.25), row("old-evening", -1.75), row("old-morning", -1.25)});
    // -1.25 is 1899-12-29 06:00, -1.75 the same day at 18:00
    EXPECT_EQ(phones(store.rows()), QStringList({"old-morning", "old-evening", "early", "b", "c", "late"}));
    EXPECT_EQ(store.earliest()->phone, "old-morning");
}

TEST_F(QueueStoreTest, RemoveTakesTheRowByIdAndIdsAreNeverReused)
{
    QueueStore store(path);
    store.insert({row("a", 1), row("b", 2)});
    const qint64 a = store.earliest()->id;
    store.insert({row("first", 0)}); // queued in between: now the earliest
    EXPECT_TRUE(store.remove(a));
    EXPECT_EQ(phones(store.rows()), QStringList({"first", "b"}));
    EXPECT_FALSE(store.remove(a));

    const qint64 highest = store.rows().last().id;
    store.replaceAll({row("x", 1)});
    EXPECT_GT(store.earliest()->id, highest);
    EXPECT_EQ(store.removeAll(), 1);
    store.insert({row("y", 1)});
    EXPECT_GT(store.earliest()->id, highest + 1);
}

// Another program changes the file (someone removes a message by hand, say): the count is
// the file's, as the rows are.
TEST_F(QueueStoreTest, TheCountFollowsAnotherProgramsChanges)
{
    QueueStore store(path);
    store.insert({row("a", 1), row("b", 2)});
    QueueStore other(path);
    EXPECT_EQ(other.count(), 2);
    other.insert({row("c", 3)});
    EXPECT_EQ(store.count(), 3);
    EXPECT_EQ(other.removeAll(), 3);
    EXPECT_EQ(store.count(), 0);
    EXPECT_FALSE(store.earliest().has_value());
    store.insert({row("d", 4)});
    EXPECT_EQ(store.count(), 1);
    EXPECT_EQ(other.count(), 1);
}

TEST_F(QueueStoreTest, RefusedRowLeavesTheQueueUntouched)
{
    QueueStore store(path);
    store.insert({row("keep", 1)});
    const QString phone25(25, QLatin1Char('1'));
    const QList<QueueRow> list = {row("new", 1), row(phone25 + "2", 1)};
    EXPECT_EQ(errorOf([&] { store.insert(list); }), QueueStore::phoneTooLong);
    EXPECT_EQ(errorOf([&] { store.replaceAll(list); }), QueueStore::phoneTooLong);
    EXPECT_EQ(phones(store.rows()), QStringList({"keep"}));
    store.insert({row(phone25, 1)});
    EXPECT_EQ(store.count(), 2);
}

TEST_F(QueueStoreTest, FailedCommitRaisesAndKeepsThePreviousQueue)
{
    QueueStore store(path, 20);
    store.insert({row("a", 1), row("b", 2)});
    const qint64 a = store.earliest()->id;
    {
        QueueLock lock(path);
        EXPECT_EQ(errorOf([&] { store.insert({row("c", 0)}); }), 70);
        EXPECT_EQ(errorOf([&] { store.remove(a); }), 70);
        EXPECT_EQ(errorOf([&] { store.removeAll(); }), 70);
        EXPECT_EQ(errorOf([&] { store.replaceAll({}); }), 70);
        EXPECT_EQ(store.count(), 2);
    }
    EXPECT_EQ(phones(store.rows()), QStringList({"a", "b"}));
    EXPECT_EQ(phones(QueueStore(path).rows()), QStringList({"a", "b"}));
    EXPECT_TRUE(store.remove(a));
    EXPECT_EQ(store.count(), 1);
}

TEST_F(QueueStoreTest, BusyFileIsWaitedForAndThenReportedAsInUse)
{
    QueueStore store(path);
    std::thread other = heldForAWhile(path);
    EXPECT_EQ(errorOf([&] { store.insert({row("waited", 1)}); }), 0) << "the other process ends within the timeout";
    other.join();
    EXPECT_EQ(store.count(), 1);

    QueueStore impatient(path, 20);
    QueueLock lock(path);
    try {
        impatient.insert({row("c", 0)});
        ADD_FAILURE() << "no error";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, 70);
        EXPECT_TRUE(e.description.startsWith(QStringLiteral("File in use: "))) << e.description.toStdString();
    }
}

// Another program is in a write transaction when the store opens: the queue is read all the
// same, and changes go in once it lets go. A removal may wait less than the store's time-out.
TEST_F(QueueStoreTest, AFileHeldWhenTheStoreOpensIsReadAndTakesChangesOnceFree)
{
    const QList<qint64> ids = QueueStore(path).insert({row("a", 5), row("b", 6)});
    std::promise<void> locked;
    std::promise<void> release;
    std::thread other([&] {
        QueueLock lock(path);
        locked.set_value();
        release.get_future().wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    locked.get_future().wait();
    std::optional<QueueStore> store;
    ASSERT_EQ(errorOf([&] { store.emplace(path); }), 0) << "opened while held";
    EXPECT_EQ(store->count(), 2);
    EXPECT_EQ(phones(store->rows()), QStringList({"a", "b"}));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(errorOf([&] { store->remove(ids[0], 20); }), 70);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "its own wait, not the store's";
    release.set_value();
    EXPECT_EQ(errorOf([&] { store->insert({row("c", 7)}); }), 0) << "the store's wait again: the other ends within it";
    other.join();
    EXPECT_TRUE(store->remove(ids[0]));
    EXPECT_EQ(phones(QueueStore(path).rows()), QStringList({"b", "c"}));
}

// Another program makes the same new file at the same moment and writes it first: the store
// waits for it to finish (SQLite's busy wait does not serve the switch to WAL).
TEST_F(QueueStoreTest, ANewFileAnotherProgramWritesAtTheSameMomentOpensOnceItLetsGo)
{
    QFile(path).open(QIODevice::WriteOnly); // made empty, as the other's open left it
    std::thread other = heldForAWhile(path);
    std::optional<QueueStore> store;
    EXPECT_EQ(errorOf([&] { store.emplace(path); }), 0);
    other.join();
    ASSERT_TRUE(store);
    store->insert({row("a", 5)});
    EXPECT_EQ(phones(QueueStore(path).rows()), QStringList({"a"}));
}

TEST_F(QueueStoreTest, UpdateRewritesARowInPlaceAndInsertGivesTheIds)
{
    QueueStore store(path);
    const QList<qint64> ids = store.insert({row("a", 5), row("b", 5), row("c", 9)});
    ASSERT_EQ(ids.size(), 3);
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_TRUE(store.update(QueueRow{ids[0], "a2", "edited", 5}));
    EXPECT_EQ(phones(store.rows()), QStringList({"a2", "b", "c"})) << "keeps its place among equal times";
    EXPECT_TRUE(store.update(QueueRow{ids[1], "b", "later", 10}));
    EXPECT_EQ(phones(QueueStore(path).rows()), QStringList({"a2", "c", "b"}));
    EXPECT_EQ(store.rows()[0].message, QStringLiteral("edited"));
    EXPECT_FALSE(store.update(QueueRow{ids[2] + 100, "x", "x", 1}));
    EXPECT_EQ(errorOf([&] { store.update(QueueRow{ids[2], QString(26, '1'), "x", 1}); }), QueueStore::phoneTooLong);
    EXPECT_EQ(store.count(), 3);
}

TEST_F(QueueStoreTest, FileThatIsNoQueueIsAnError)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_EQ(errorOf([&] { QueueStore store(path); }), 321);
    EXPECT_EQ(errorOf([&] { QueueStore store(dir.filePath(QStringLiteral("missing/q.dat"))); }), 70);
}

// Opening the queue file, SQLite reads a rollback journal left beside it (one of an older
// release, or of a crash), and a pipe put in its place would hold the program waiting for a
// writer: it is a file failure at once, and the queue opens once it is gone.
TEST_F(QueueStoreTest, APipeInPlaceOfTheJournalIsAFileFailureNotAWait)
{
    {
        QueueStore store(path);
        store.insert({ row(QStringLiteral("1"), 1.0) });
    }
    const WaitingPipe pipe(path + QStringLiteral("-journal"));
    ASSERT_TRUE(pipe.made());
    qint32 error = 0;
    EXPECT_TRUE(pipe.runsWithoutWaiting([&] { error = errorOf([&] { QueueStore(path).rows(); }); }));
    EXPECT_EQ(error, 75);
    EXPECT_TRUE(pipe.isPipe());
    QFile::remove(pipe.path());
    EXPECT_EQ(phones(QueueStore(path).rows()), QStringList { QStringLiteral("1") });
}

// A child process commits and is killed: every commit it reported is in the file, and a
// list it was writing when it died is there whole or not at all.
TEST_F(QueueStoreTest, CrashBetweenCommitsLosesNothing)
{
    QueueStore(path).insert({});
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        QueueStore store(path);
        for (int i = 0;; ++i) {
            QList<QueueRow> rows;
            const int size = i % 2 ? 500 : 1;
            for (int k = 0; k < size; ++k)
                rows.append(row(QString::number(i), i));
            store.insert(rows);
            const char done = 1;
            if (write(report[1], &done, 1) != 1)
                _exit(1);
        }
    }
    close(report[1]);
    int reported = 0;
    char done;
    while (reported < 40 && read(report[0], &done, 1) == 1)
        ++reported;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(report[0]);

    QueueStore store(path);
    QMap<int, int> sizes;
    for (const QueueRow& r : store.rows())
        ++sizes[r.phone.toInt()];
    for (int i = 0; i < reported; ++i)
        EXPECT_EQ(sizes.value(i), i % 2 ? 500 : 1) << i;
    for (auto it = sizes.begin(); it != sizes.end(); ++it)
        EXPECT_EQ(it.value(), it.key() % 2 ? 500 : 1) << it.key();
}

} // namespace
