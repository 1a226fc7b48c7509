#include "FrameworkFixture.h"

#include "DataManager.h"
#include "DataManagerEvents.h"
#include "OfflineDataRecover.h"
#include "OfflineDataRecoverEvents.h"
#include "SmallFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace {

struct Recorder : DataManagerEventSink, OfflineDataRecoverEvents {
    void ConnectionLost(const QString&) override { lines << "ConnectionLost"; }
    void WarningError(qint32 number, const QString&, const QString& description) override
    {
        lines << QString("WarningError %1 %2").arg(number).arg(description);
    }
    void WarningMessage(qint32, const QStringList& params) override { lines << "WarningMessage " + params.join('|'); }
    void DoubleStatusDetailProgress(qint32 current, qint32 total) override
    {
        lines << QString("DetailProgress %1/%2").arg(current).arg(total);
    }
    void DataTransferCompleted() override { lines << "DataTransferCompleted"; }
    QStringList lines;
};

class Store : public FrameworkFixture {
protected:
    ~Store() override
    {
        if (events)
            events->unadvise(&recorder);
    }
    bool startFramework()
    {
        StartUp startUp;
        startUp.setNoWaitWindow(true);
        if (!startPointOfSale(startUp))
            return false;
        events = PosFramework::instance().dataManagers().currentDataManager()->eventSource();
        events->advise(&recorder);
        return true;
    }
    // Connects and transfers, as the communicate button does.
    void transfer()
    {
        OfflineDataRecover recover;
        recover.setEventSink(&recorder);
        ASSERT_TRUE(recover.connect());
        recover.transfer();
    }
    static QJsonArray numbered(int count, const QString& prefix = "m")
    {
        QJsonArray movements;
        for (int i = 1; i <= count; ++i)
            movements.append(movement(prefix + QString::number(i)));
        return movements;
    }
    static QStringList ids(const QJsonArray& movements)
    {
        QStringList result;
        for (const QJsonValue& m : movements)
            result << m.toObject().value("id").toString();
        return result;
    }
    // Every movement is in exactly one store, but for one that the central store holds
    // already while its removal from the offline one failed (sending it again is harmless).
    static void expectEachOnce(const QJsonArray& central, const QJsonArray& offline, int count, int bothAtMost)
    {
        const QStringList c = ids(central);
        const QStringList o = ids(offline);
        const QSet<QString> cs(c.begin(), c.end());
        const QSet<QString> os(o.begin(), o.end());
        EXPECT_EQ(cs.size(), c.size()) << "doubled in the central store";
        EXPECT_EQ(os.size(), o.size()) << "doubled in the offline store";
        EXPECT_EQ((cs | os).size(), count) << "lost";
        EXPECT_LE((cs & os).size(), bothAtMost);
    }

    std::shared_ptr<DataManagerEvents> events;
    Recorder recorder;
};

} // namespace

TEST_F(Store, AFullDiskFailsTheWriteAndKeepsBothStoresWhole)
{
    for (const bool centralOnTheSmallDisk : {true, false}) {
        PosFramework::reset();
        recorder.lines.clear();
        const QString where = home.path() + (centralOnTheSmallDisk ? "/small-central" : "/small-offline");
        const SmallFileSystem disk(where, 200);
        if (!disk.mounted())
            GTEST_SKIP() << disk.error().toStdString();
        const int count = centralOnTheSmallDisk ? 3000 : 600;
        const QString small = where + "/Movements.db";
        const QString centralStore = centralOnTheSmallDisk ? small : centralPath();
        const QString offlineStore = centralOnTheSmallDisk ? offlinePath() : small;
        FrameworkSettings::setValue("Stores/Central", centralStore);
        FrameworkSettings::setValue("Stores/Offline", offlineStore);
        writeStore(offlineStore, numbered(count));
        if (!centralOnTheSmallDisk)
            ASSERT_TRUE(disk.fill("filler", 48 * 1024)); // room to open the store and for a few changes

        ASSERT_TRUE(startFramework());
        transfer();

        EXPECT_FALSE(recorder.lines.contains("DataTransferCompleted")) << centralOnTheSmallDisk;
        const QString full = "o disco está cheio: não foi possível gravar o ficheiro " + small;
        if (centralOnTheSmallDisk) {
            EXPECT_TRUE(recorder.lines.contains("ConnectionLost"));
            EXPECT_TRUE(recorder.lines.contains("WarningMessage " + full)) << recorder.lines.join('\n').toStdString();
        } else {
            EXPECT_TRUE(recorder.lines.contains("WarningError 75 " + full)) << recorder.lines.join('\n').toStdString();
        }
        PosFramework::reset(); // the stores read afresh
        const QJsonArray central = readStore(centralStore);
        const QJsonArray offline = readStore(offlineStore);
        EXPECT_GT(central.size(), 0) << centralOnTheSmallDisk;
        EXPECT_GT(offline.size(), 0) << centralOnTheSmallDisk;
        expectEachOnce(central, offline, count, centralOnTheSmallDisk ? 0 : 1);
        FrameworkSettings::setValue("Stores/Central", home.path() + "/data/Verno/Central/Movements.db");
        FrameworkSettings::setValue("Stores/Offline", home.path() + "/data/Verno/Offline/Movements.db");
    }
}

// The point of sale records movements before and while the tool sends: they are sent too,
// none is erased unsent.
TEST_F(Store, MovementsRecordedDuringTheTransferAreNotErased)
{
    writeStore(offlinePath(), numbered(3));
    ASSERT_TRUE(startFramework());
    OfflineDataRecover recover;
    recover.setEventSink(&recorder);
    ASSERT_TRUE(recover.connect());
    writeStore(offlinePath(), {movement("before")});
    struct PointOfSale : DataManagerEventSink {
        explicit PointOfSale(const QString& path) : store(path) { EXPECT_TRUE(store.open(false, error)); }
        void DoubleStatusDetailProgress(qint32 current, qint32) override
        {
            if (current <= 2) {
                EXPECT_TRUE(store.append({movement(QString("during%1").arg(current))}, error)) << error.toStdString();
            }
        }
        MovementStore store;
        QString error;
    } pointOfSale(offlinePath());
    events->advise(&pointOfSale);
    recover.transfer();
    events->unadvise(&pointOfSale);

    EXPECT_EQ(ids(readStore(centralPath())), QStringList({"m1", "m2", "m3", "before", "during1", "during2"}));
    EXPECT_TRUE(readStore(offlinePath()).isEmpty());
    EXPECT_EQ(recorder.lines.mid(recorder.lines.size() - 3),
              QStringList({"DetailProgress 5/6", "DetailProgress 6/6", "DataTransferCompleted"}));
}

TEST_F(Store, ASecondWriterOfTheCentralStoreLosesNothing)
{
    constexpr int count = 150;
    writeStore(offlinePath(), numbered(count));
    ASSERT_TRUE(startFramework());
    std::thread other([this] {
        MovementStore central(centralPath());
        QString error;
        ASSERT_TRUE(central.open(false, error)) << error.toStdString();
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(central.add(movement(QString("other%1").arg(i)), error), MovementStore::Added::Stored)
                << error.toStdString();
    });
    transfer();
    other.join();
    EXPECT_EQ(readStore(centralPath()).size(), 2 * count);
    EXPECT_TRUE(readStore(offlinePath()).isEmpty());
}

// Two different movements under one id are never taken for one.
TEST_F(Store, AnIdHeldByAnotherMovementIsRefusedWithItsReason)
{
    // The point of sale cannot record a second movement under an id.
    writeStore(offlinePath(), {movement("m1"), movement("m2")});
    MovementStore offline(offlinePath());
    QString error;
    ASSERT_TRUE(offline.open(false, error));
    EXPECT_FALSE(offline.append({movement("m3"), movement("m1", "FT 9")}, error));
    EXPECT_EQ(error, "o ficheiro " + offlinePath() + " já tem outro movimento com o identificador m1");
    EXPECT_TRUE(offline.append({movement("m2")}, error)) << "the same movement again is the same one";
    EXPECT_EQ(ids(readStore(offlinePath())), QStringList({"m1", "m2"}));

    // The central store holds m1 for another movement: m1 stays offline, and the transfer
    // stops there with the reason.
    writeStore(centralPath(), {movement("m1", "FT 7")});
    ASSERT_TRUE(startFramework());
    transfer();
    EXPECT_TRUE(recorder.lines.contains("WarningMessage o ficheiro " + centralPath() +
                                        " já tem outro movimento com o identificador m1"))
        << recorder.lines.join('\n').toStdString();
    EXPECT_FALSE(recorder.lines.contains("ConnectionLost"));
    EXPECT_FALSE(recorder.lines.contains("DataTransferCompleted"));
    EXPECT_EQ(ids(readStore(offlinePath())), QStringList({"m1", "m2"}));
    EXPECT_EQ(readStore(centralPath()), QJsonArray({movement("m1", "FT 7")}));
}

// What the point of sale wrote before the store was a database is taken in and sent.
TEST_F(Store, TheOlderJsonFileIsTakenInOnceAndSent)
{
    const QString older = QFileInfo(offlinePath()).path() + "/Movements.json";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(older).path()));
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"movements": [{"id": "a", "kind": "Venda", "document": "FT 1"},
                                 {"id": "b", "kind": "Venda", "document": "FT 2"},
                                 {"id": "a", "kind": "Venda", "document": "FT 1"}]})");
    file.close();
    // An installation's setting may still name the older file.
    FrameworkSettings::setValue("Stores/Offline", older);
    ASSERT_TRUE(startFramework());
    transfer();
    EXPECT_FALSE(QFileInfo::exists(older));
    EXPECT_EQ(ids(readStore(centralPath())), QStringList({"a", "b"}));
    EXPECT_TRUE(readStore(offlinePath()).isEmpty());
    EXPECT_TRUE(recorder.lines.contains("DataTransferCompleted"));
}

// Two programs that make the same new store at once: the one that writes second waits for
// the first (SQLite's busy wait does not serve the switch to WAL).
TEST_F(Store, ANewStoreAnotherProgramWritesAtTheSameMomentOpensOnceItLetsGo)
{
    const QString path = home.path() + "/Movements.db";
    QFile(path).open(QIODevice::WriteOnly); // made empty, as the other's open left it
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread lettingGo([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_close(other);
    });
    MovementStore store(path);
    QString error;
    EXPECT_TRUE(store.open(true, error)) << error.toStdString();
    lettingGo.join();
    EXPECT_TRUE(store.append(numbered(1), error)) << error.toStdString();
    EXPECT_EQ(ids(readStore(path)), QStringList{"m1"});
}

// Run by the kill test in a process of its own: a transfer over the stores of the given home.
TEST_F(Store, DISABLED_TransferOverTheGivenHome)
{
    const QByteArray given = qgetenv("STORE_TEST_HOME");
    if (given.isEmpty())
        GTEST_SKIP() << "run by AKilledTransferLosesAndDoublesNothing";
    const ScopedEnv givenConfig("XDG_CONFIG_HOME", given + "/config");
    const ScopedEnv givenData("XDG_DATA_HOME", given + "/data");
    ASSERT_TRUE(startFramework());
    transfer();
}

// Three kills while the movements go: each movement ends in the central store once.
TEST_F(Store, AKilledTransferLosesAndDoublesNothing)
{
    constexpr int count = 500;
    writeStore(offlinePath(), numbered(count));
    const auto centralCount = [this] {
        MovementStore central(centralPath());
        QList<MovementStore::Row> rows;
        QString error;
        return central.open(false, error) && central.rows(rows, error) ? rows.size() : 0;
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("STORE_TEST_HOME", home.path());
    // On a fast disk the children would move all 500 in a fraction of a second, and a poll
    // that a loaded machine holds back that long would find the transfer over.
    FrameworkSettings::setValue("Transfer/PauseMs", 3);
    for (int kill = 1; kill <= 3; ++kill) {
        const qsizetype before = centralCount();
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=Store.DISABLED_TransferOverTheGivenHome", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(child.waitForStarted());
        // Killed once some movements have gone, at no chosen point of a movement.
        QElapsedTimer waited;
        waited.start();
        while (child.state() != QProcess::NotRunning && centralCount() < before + 20 + kill * 7
               && waited.elapsed() < 60000)
            child.waitForFinished(2);
        EXPECT_NE(child.state(), QProcess::NotRunning)
            << "the transfer ended before kill " << kill << " (exit " << child.exitCode() << ", central "
            << centralCount() << "): " << child.readAll().toStdString();
        child.kill();
        child.waitForFinished();
    }
    FrameworkSettings::setValue("Transfer/PauseMs", 0);
    ASSERT_TRUE(startFramework());
    transfer();
    const QJsonArray central = readStore(centralPath());
    EXPECT_EQ(central.size(), count);
    expectEachOnce(central, readStore(offlinePath()), count, 0);
    EXPECT_TRUE(readStore(offlinePath()).isEmpty());
}

TEST_F(Store, TheSettingsFileIsPrivateOfItsOwn)
{
    // The fixture wrote the first setting.
    const QString path = FrameworkSettings::filePath();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // One left readable by others is restricted at the next write.
    ::chmod(QFile::encodeName(path).constData(), 0644);
    FrameworkSettings::setValue("Transfer/PauseMs", 1);
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}
