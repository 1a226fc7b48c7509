#include "FrameworkFixture.h"

#include "DataManager.h"
#include "DataManagerEvents.h"
#include "FrameworkTexts.h"
#include "LogFolder.h"
#include "IDataEvents.h"
#include "OfflineDataRecover.h"
#include "OfflineDataRecoverEvents.h"
#include "RaisedError.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Records the events a listener receives, one line each.
class EventRecorder : public DataManagerEventSink, public OfflineDataRecoverEvents, public IDataEvents {
public:
    ~EventRecorder() override
    {
        if (events)
            events->unadvise(this);
    }
    void setDataManagerEvents(std::shared_ptr<DataManagerEvents> e) override
    {
        events = std::move(e);
        events->advise(this);
    }
    void setHandleConnectionErrors(bool) override {}
    bool getHandleConnectionErrors() const override { return true; }

    void DBStatusStart(const QString& owner, qint32) override { lines << "DBStatusStart " + owner; }
    void DBStatusFinish(const QString& owner) override { lines << "DBStatusFinish " + owner; }
    void ConnectionOpenFailure(const QString&, const QStringList&) override { lines << "ConnectionOpenFailure"; }
    void ConnectionRetryStart(const QString&) override { lines << "ConnectionRetryStart"; }
    void ConnectionRetryEnd(const QString&) override { lines << "ConnectionRetryEnd"; }
    void ConnectionLost(const QString&) override { lines << "ConnectionLost"; }
    void DoubleStatusStart(const QString& owner, qint32) override { lines << "DoubleStatusStart " + owner; }
    void DoubleStatusGlobalTaskSet(qint32, const QStringList&, qint32 total) override
    {
        lines << QString("GlobalTaskSet %1").arg(total);
    }
    void DoubleStatusDetailProgress(qint32 current, qint32 total) override
    {
        lines << QString("DetailProgress %1/%2").arg(current).arg(total);
    }
    void DoubleStatusFinish(const QString& owner) override { lines << "DoubleStatusFinish " + owner; }
    void WarningMessage(qint32 id, const QStringList&) override { lines << QString("WarningMessage %1").arg(id); }
    void DataTransferCompleted() override { lines << "DataTransferCompleted"; }

    std::shared_ptr<DataManagerEvents> events;
    QStringList lines;
};

class Transfer : public FrameworkFixture {
protected:
    bool startFramework()
    {
        StartUp startUp;
        startUp.setDataEventsHandler(recorder);
        return startPointOfSale(startUp);
    }

    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
};

// The files this process holds open under the path.
int descriptorsOn(const QString& path)
{
    int count = 0;
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System))
        count += fd.symLinkTarget() == path;
    return count;
}

} // namespace

TEST_F(Transfer, SendsEveryMovementCentrallyAndEmptiesTheOfflineStore)
{
    writeStore(offlinePath(), {movement("m1"), movement("m2")});
    ASSERT_TRUE(startFramework());
    EXPECT_EQ(recorder->lines, QStringList({"DBStatusStart DATAMANAGER", "DBStatusFinish DATAMANAGER"}));
    recorder->lines.clear();

    OfflineDataRecover recover;
    recover.setEventSink(recorder.get());
    ASSERT_TRUE(recover.connect());
    ASSERT_TRUE(recover.hasMovements());
    recover.transfer();

    EXPECT_EQ(recorder->lines, QStringList({"DoubleStatusStart OFFLINE_RECOVER", "GlobalTaskSet 2", "DetailProgress 1/2",
                                            "DetailProgress 2/2", "DoubleStatusFinish OFFLINE_RECOVER",
                                            "DataTransferCompleted"}));
    EXPECT_EQ(readStore(centralPath()).size(), 2);
    EXPECT_TRUE(readStore(offlinePath()).isEmpty());
}

// The reason of a failing store reaches the user inside the framework's Portuguese texts.
TEST_F(Transfer, AFailingStoreSaysWhyInPortuguese)
{
    const QString folder = home.path() + "/stores";
    ASSERT_TRUE(QDir().mkpath(folder + "/a folder.db"));
    const auto put = [&](const QString& name, const QByteArray& content) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    put("plain", "{}");
    put("noid.json", R"({"movements": [{"id": "m1"}, {"kind": "Venda"}]})");
    put("array.json", "[]");
    put("twice.json", R"({"movements": [{"id": "m1", "total": 1}, {"id": "m2"}, {"id": "m1", "total": 2}]})");
    // No files at all: reading them would wait for a writer, or never end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/pipe.db").constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/older.json").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", folder + "/zero.json"));

    struct Case {
        QString path;
        bool create;
        QString reason; // "%1" is the path, "%2" the same path as a database
    };
    const Case cases[] = {
        {folder + "/missing.db", false, "o ficheiro %1 não existe"},
        {folder + "/plain", false, "o ficheiro %1 não é um ficheiro de movimentos"},
        {folder + "/array.json", false, "o ficheiro %1 não é um ficheiro de movimentos"},
        {folder + "/noid.json", false, "o ficheiro %1 tem um movimento sem identificador"},
        {folder + "/twice.json", false, "o ficheiro %1 tem dois movimentos diferentes com o identificador m1"},
        {folder + "/a folder.db", true, "não foi possível abrir o ficheiro %1"},
        {folder + "/pipe.db", false, "não foi possível abrir o ficheiro %1"},
        {folder + "/older.json", false, "não foi possível abrir o ficheiro %1"},
        {folder + "/zero.json", false, "não foi possível abrir o ficheiro %1"},
        {folder + "/plain/inside.db", true, "não foi possível criar o ficheiro %1"},
    };
    for (const Case& c : cases) {
        MovementStore store(c.path);
        QString error;
        EXPECT_FALSE(store.open(c.create, error)) << c.path.toStdString();
        EXPECT_EQ(error, c.reason.arg(c.path)) << c.path.toStdString();
        EXPECT_FALSE(store.isOpen());
    }
    // An older file that is refused stays as it was, for someone to mend.
    EXPECT_TRUE(QFileInfo::exists(folder + "/twice.json"));
}

// An empty file is a store not made yet, or cut short: read without create it holds no
// movements, and it takes none, for writing it would make the store.
TEST_F(Transfer, AnEmptyFileReadsAsAStoreWithoutMovementsAndIsNotWritten)
{
    const QString path = home.path() + "/Movements.db";
    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
    MovementStore store(path);
    QString error;
    ASSERT_TRUE(store.open(false, error)) << error.toStdString();
    EXPECT_TRUE(store.isOpen());
    QList<MovementStore::Row> rows{{1, movement("stale")}};
    EXPECT_TRUE(store.rows(rows, error)) << error.toStdString();
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(store.remove(1, error)) << error.toStdString();

    const QString refused =
        QString::fromUtf8("não foi possível gravar o ficheiro %1: está vazio e foi aberto sem o criar").arg(path);
    error.clear();
    EXPECT_EQ(store.add(movement("m1"), error), MovementStore::Added::Failed);
    EXPECT_EQ(error, refused);
    error.clear();
    EXPECT_FALSE(store.append({movement("m1")}, error));
    EXPECT_EQ(error, refused);
    store.close();
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Movements.db"});
    EXPECT_EQ(QFileInfo(path).size(), 0);

    // A writer that may create the store makes it in the empty file.
    ASSERT_TRUE(store.open(true, error)) << error.toStdString();
    EXPECT_TRUE(store.append({movement("m1")}, error)) << error.toStdString();
    store.close();
    EXPECT_EQ(readStore(path), QJsonArray{movement("m1")});
}

TEST_F(Transfer, MovementAlreadyCentralIsNotStoredTwice)
{
    writeStore(centralPath(), {movement("m1")});
    writeStore(offlinePath(), {movement("m1"), movement("m2")});
    ASSERT_TRUE(startFramework());
    OfflineDataRecover recover;
    ASSERT_TRUE(recover.connect());
    recover.transfer();
    EXPECT_EQ(readStore(centralPath()).size(), 2);
}

// Sent to itself, a movement would count as sent and then leave the one file that held it.
TEST_F(Transfer, AnOfflineStoreThatIsTheCentralDatabaseIsNotRead)
{
    writeStore(centralPath(), {movement("m1")});
    const QString folder = QFileInfo(centralPath()).path();
    ASSERT_TRUE(QFile::link(centralPath(), folder + "/Linked.db"));
    const QString spellings[] = {centralPath(), folder + "/../Central/Movements.db", folder + "/Linked.db"};
    for (const QString& offline : spellings) {
        PosFramework::reset();
        FrameworkSettings::setValue("Stores/Offline", offline);
        ASSERT_TRUE(startFramework());
        OfflineDataRecover recover;
        recover.setEventSink(recorder.get());
        EXPECT_FALSE(recover.connect()) << offline.toStdString();
        if (recover.hasMovements())
            recover.transfer();
        EXPECT_EQ(readStore(centralPath()).size(), 1);
        EXPECT_TRUE(PosFramework::instance().log().lines().contains(
            QString::fromUtf8("offline store %1: o ficheiro %1 é a base de dados central").arg(offline)))
            << PosFramework::instance().log().lines().join('\n').toStdString();
    }
}

TEST_F(Transfer, UnwritableCentralStoreLosesTheConnectionAndKeepsTheMovements)
{
    writeStore(offlinePath(), {movement("m1"), movement("m2")});
    ASSERT_TRUE(startFramework());
    recorder->lines.clear();
    // The central store turns into something that is not a store.
    spoilStore(centralPath());
    const QString central = QFileInfo(centralPath()).canonicalFilePath();

    OfflineDataRecover recover;
    recover.setEventSink(recorder.get());
    ASSERT_TRUE(recover.connect());
    recover.transfer();

    EXPECT_TRUE(recorder->lines.contains("ConnectionRetryStart"));
    EXPECT_TRUE(recorder->lines.contains("ConnectionRetryEnd"));
    EXPECT_TRUE(recorder->lines.contains("ConnectionLost"));
    EXPECT_FALSE(recorder->lines.contains("DataTransferCompleted"));
    EXPECT_EQ(readStore(offlinePath()).size(), 2);
    // The lost connection lets go of the central database; open takes it again.
    EXPECT_EQ(descriptorsOn(central), 0);
    QString error;
    EXPECT_TRUE(PosFramework::instance().dataManagers().currentDataManager()->open(error)) << error.toStdString();
    EXPECT_GT(descriptorsOn(central), 0);
}

// Two movements without an id would be taken for one: the second would leave the offline
// store as if it had been sent. An older file that holds them is not read at all.
TEST_F(Transfer, MovementsWithoutAnIdAreNotTakenForOne)
{
    const QByteArray movements = R"({"movements": [{"kind": "Venda", "document": "FT 1"},
                                                   {"kind": "Venda", "document": "FT 2"}]})";
    const QString older = QFileInfo(offlinePath()).path() + "/Movements.json";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(older).path()));
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(movements);
    file.close();
    ASSERT_TRUE(startFramework());
    OfflineDataRecover recover;
    EXPECT_FALSE(recover.connect());
    EXPECT_FALSE(recover.hasMovements());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), movements);
}

TEST_F(Transfer, ClosingTheDataManagerClosesTheCentralDatabase)
{
    ASSERT_TRUE(startFramework());
    const std::shared_ptr<DataManager> manager = PosFramework::instance().dataManagers().currentDataManager();
    const QString central = QFileInfo(centralPath()).canonicalFilePath();
    EXPECT_GT(descriptorsOn(central), 0);
    manager->close();
    EXPECT_EQ(descriptorsOn(central), 0);
    QString error;
    EXPECT_FALSE(manager->send(movement("m1"), error));
    EXPECT_EQ(error, QString::fromUtf8("a base de dados central está fechada"));
    ASSERT_TRUE(manager->open(error)) << error.toStdString();
    EXPECT_TRUE(manager->send(movement("m1"), error)) << error.toStdString();
    EXPECT_EQ(readStore(centralPath()).size(), 1);
}

TEST_F(Transfer, ClosedDataManagerStopsTheTransferBeforeTheNextMovement)
{
    writeStore(offlinePath(), {movement("m1"), movement("m2"), movement("m3")});
    ASSERT_TRUE(startFramework());

    // Closes the data manager as soon as the first movement has gone.
    struct Closer : DataManagerEventSink {
        void DoubleStatusDetailProgress(qint32, qint32) override
        {
            PosFramework::instance().dataManagers().currentDataManager()->close();
        }
    } closer;
    recorder->events->advise(&closer);
    OfflineDataRecover recover;
    recover.setEventSink(recorder.get());
    ASSERT_TRUE(recover.connect());
    recover.transfer();
    recorder->events->unadvise(&closer);

    EXPECT_EQ(readStore(centralPath()).size(), 1);
    EXPECT_EQ(readStore(offlinePath()).size(), 2);
    EXPECT_FALSE(recorder->lines.contains("DataTransferCompleted"));
}

TEST_F(Transfer, ConnectFailsWithoutAStoreAndTransferWithoutConnection)
{
    ASSERT_TRUE(startFramework());
    OfflineDataRecover recover;
    EXPECT_FALSE(recover.connect());
    EXPECT_FALSE(recover.hasMovements());
    EXPECT_THROW(recover.transfer(), RaisedError);
}

TEST_F(Transfer, FailingListenerDoesNotKeepTheEventFromTheOthers)
{
    DataManagerEvents events;
    struct Failing : DataManagerEventSink {
        void OnlineModeActivated() override { throw RaisedError(9, "x"); }
    } failing;
    struct Counting : DataManagerEventSink {
        void OnlineModeActivated() override { ++count; }
        int count = 0;
    } counting;
    events.advise(&failing);
    events.advise(&counting);
    events.raise(&DataManagerEventSink::OnlineModeActivated);
    EXPECT_EQ(counting.count, 1);
}

TEST_F(Transfer, AnEncipheredConnectionWithoutAnEncrypterFailsTheStartInPortuguese)
{
    FrameworkSettings::setValue("Central/Connection", "AAAA");
    try {
        startFramework();
        ADD_FAILURE() << "started";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.number, VbError::ObjectVariableNotSet);
        EXPECT_EQ(e.description, QString::fromUtf8("A ligação à base de dados central está cifrada, mas a aplicação "
                                                   "não registou nenhum cifrador"));
    }
}

// An installation that keeps the central connection enciphered finds it in the clear
// neither in the framework's log nor on its screens, whether it opens or not.
TEST_F(Transfer, AnEncipheredConnectionIsNeverWrittenOutInTheClear)
{
    struct Reversing : IEncrypter {
        QString Encrypt(const QString& value) override
        {
            QString reversed = value;
            std::reverse(reversed.begin(), reversed.end());
            return reversed;
        }
        QString Decrypt(const QString& value) override { return Encrypt(value); }
    };
    ASSERT_TRUE(QDir().mkpath(home.path() + "/blocked"));
    QFile blocker(home.path() + "/blocked/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString connections[] = {home.path() + "/hidden-server/Central.db",
                                   home.path() + "/blocked/file/hidden-server/Central.db"};
    for (const QString& connection : connections) {
        PosFramework::reset();
        notifier->shown.clear();
        const auto encrypter = std::make_shared<Reversing>();
        FrameworkSettings::setValue("Central/Connection", encrypter->Encrypt(connection));
        PosFramework::instance().application().applicationObject().setEncrypter(encrypter);
        struct Shown : DataManagerEventSink {
            void DBStatusProgress(qint32 id, const QString& info) override { texts << FrameworkTexts::text(id, {info}); }
            void ConnectionOpenFailure(const QString&, const QStringList& errors) override { texts << errors; }
            QStringList texts;
        } shown;
        struct Handler : EventRecorder {
            explicit Handler(DataManagerEventSink& also) : also(also) {}
            void setDataManagerEvents(std::shared_ptr<DataManagerEvents> e) override
            {
                EventRecorder::setDataManagerEvents(e);
                events->advise(&also);
            }
            ~Handler() override
            {
                if (events)
                    events->unadvise(&also);
            }
            DataManagerEventSink& also;
        };
        StartUp startUp;
        startUp.setDataEventsHandler(std::make_shared<Handler>(shown));
        startPointOfSale(startUp);

        QFile log(LogFolder::file("PosFramework.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_FALSE(log.readAll().contains("hidden-server")) << connection.toStdString();
        for (const QString& text : shown.texts)
            EXPECT_FALSE(text.contains("hidden-server")) << text.toStdString();
        for (const auto& box : notifier->shown)
            EXPECT_FALSE(box.text.contains("hidden-server")) << box.text.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(connections[0])) << "the database is where the connection says";
}

TEST_F(Transfer, SecondInstanceIsRefusedWithTheFrameworksOwnMessage)
{
    ApplicationObject& app = PosFramework::instance().application().applicationObject();
    app.setProductName("Caldoria");
    StartUp startUp;
    startUp.setPreviousInstance(true);
    EXPECT_FALSE(startUp.start());
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].text, "Caldoria já está em execução.");
    EXPECT_EQ(PosFramework::instance().userInterface().waitWindow(), nullptr);
}
