// A transfer of 10,000 movements from the offline store to the central one, measured per
// thousand movements, against raw SQLite inserts with the same sync (WAL, synchronous FULL,
// one commit each) timed in between, in the same run and on the same disk. The cost of a
// movement must not grow with the store: the rate over the last thousand within 1.2x of the
// rate over the first. Prints the table and PASS or FAIL.
#include "ApplicationObject.h"
#include "DataManager.h"
#include "DataManagerEvents.h"
#include "FrameworkSettings.h"
#include "MovementStore.h"
#include "OfflineDataRecover.h"
#include "PosFramework.h"
#include "StartUp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int movements = 10000;
constexpr int window = 1000;
constexpr int rawPerWindow = 250;

// Raw inserts into a database of their own, each its own commit.
class RawInserts {
public:
    explicit RawInserts(const QString& path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "CREATE TABLE Rows (Seq INTEGER PRIMARY KEY, Id TEXT UNIQUE, Body TEXT)", nullptr,
                     nullptr, nullptr);
        sqlite3_prepare_v2(m_db, "INSERT INTO Rows (Id, Body) VALUES (?, ?)", -1, &m_insert, nullptr);
    }
    ~RawInserts()
    {
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }
    // Inserts per second over a batch.
    double run(int count)
    {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i) {
            const QByteArray id = QByteArray::number(m_next++);
            const QByteArray body = R"({"id":")" + id + R"(","kind":"Venda","document":"FT )" + id + R"("})";
            sqlite3_bind_text(m_insert, 1, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(m_insert, 2, body.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(m_insert);
            sqlite3_reset(m_insert);
        }
        return count / (timer.nsecsElapsed() / 1e9);
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    qint64 m_next = 0;
};

// Ends a window at every thousandth movement, then times the raw inserts outside it.
class Windows : public DataManagerEventSink {
public:
    explicit Windows(RawInserts& raw) : m_raw(raw) { m_timer.start(); }
    void DoubleStatusDetailProgress(qint32 current, qint32) override
    {
        if (current % window != 0)
            return;
        moveRates.push_back(window / (m_timer.nsecsElapsed() / 1e9));
        rawRates.push_back(m_raw.run(rawPerWindow));
        m_timer.restart();
    }

    std::vector<double> moveRates;
    std::vector<double> rawRates;

private:
    RawInserts& m_raw;
    QElapsedTimer m_timer;
};

} // namespace

int main(int argc, char** argv)
{
    // On the disk of the build, where the sync costs what it costs on a shop's disk.
    QTemporaryDir home(QStringLiteral("bench-offline-recovery-XXXXXX"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name)).toUtf8());
    QDir().mkdir(home.filePath(QStringLiteral("XDG_RUNTIME_DIR")));
    QFile::setPermissions(home.filePath(QStringLiteral("XDG_RUNTIME_DIR")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FrameworkSettings::setValue(QStringLiteral("Transfer/PauseMs"), 0);

    QJsonArray recorded;
    for (int i = 1; i <= movements; ++i)
        recorded.append(QJsonObject{{"id", QString::number(i)}, {"kind", "Venda"}, {"document", QStringLiteral("FT %1").arg(i)}});
    {
        MovementStore offline(FrameworkSettings::offlineStorePath());
        QString error;
        if (!offline.open(true, error) || !offline.append(recorded, error)) {
            std::printf("cannot fill the offline store: %s\nFAIL\n", qPrintable(error));
            return 1;
        }
    }

    ApplicationObject& application = PosFramework::instance().application().applicationObject();
    application.setProductName(QStringLiteral("Caldoria"));
    application.setUsesDataManager(true);
    application.setUsesOfflineData(true);
    StartUp startUp;
    startUp.setNoWaitWindow(true);
    if (!startUp.start()) {
        std::printf("the framework did not start\nFAIL\n");
        return 1;
    }
    RawInserts raw(home.filePath(QStringLiteral("raw.db")));
    Windows windows(raw);
    const auto events = PosFramework::instance().dataManagers().currentDataManager()->eventSource();
    events->advise(&windows);
    OfflineDataRecover recover;
    QElapsedTimer total;
    total.start();
    const bool connected = recover.connect();
    if (connected)
        recover.transfer();
    const double seconds = total.nsecsElapsed() / 1e9;
    events->unadvise(&windows);

    if (!connected || windows.moveRates.size() != movements / window) {
        std::printf("the transfer did not move %d movements\nFAIL\n", movements);
        return 1;
    }
    std::printf("movements   movements/s   raw inserts/s   movement against raw insert\n");
    for (size_t i = 0; i < windows.moveRates.size(); ++i)
        std::printf("%9zu   %11.1f   %13.1f   %.2fx\n", (i + 1) * window, windows.moveRates[i], windows.rawRates[i],
                    windows.rawRates[i] / windows.moveRates[i]);
    const double first = windows.moveRates.front();
    const double last = windows.moveRates.back();
    const bool flat = first <= last * 1.2;
    std::printf("\n%d movements in %.1f s, the raw inserts between them included\n", movements, seconds);
    std::printf("rate at %d: %.1f/s, at %d: %.1f/s, ratio %.2fx (goal <= 1.2x)\n%s\n", window, first, movements,
                last, first / last, flat ? "PASS" : "FAIL");
    return flat ? 0 : 1;
}
