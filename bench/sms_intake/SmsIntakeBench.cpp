// The durable TCP intake against raw SQLite inserts with the same sync, one transaction per
// message: clients in another thread send over loopback, and every "ok" they count comes
// after its commit; only lines that arrive together share one. Runs of the two alternate;
// the program fails when the intake is slower where lines can share a commit.

#include "CommGlobal.h"
#include "CommSMSManager.h"
#include "CommTcpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int messages = 800;
constexpr int rounds = 5;

QByteArray line(int i)
{
    return R"({"phone":"912345678","text":"Your table is ready, number )" + QByteArray::number(i) + R"(","guardCode":")"
        + CommGlobal::acceptedGuardCode().toUtf8() + "\"}\n";
}

// The queue store's table and sync, one message per transaction.
double rawInsertsPerSecond(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS Queue (Id INTEGER PRIMARY KEY AUTOINCREMENT, DeliveryDate REAL NOT NULL, "
                 "Phone TEXT NOT NULL, Message TEXT NOT NULL, DueAt REAL NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE INDEX IF NOT EXISTS QueueOrder ON Queue (DueAt, Id)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Queue (DeliveryDate, Phone, Message, DueAt) VALUES (?, ?, ?, ?)", -1, &insert,
                       nullptr);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < messages; ++i) {
        const QByteArray text = line(i);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_double(insert, 1, 46000.5);
        sqlite3_bind_text(insert, 2, "912345678", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, text.constData(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 4, 46000.5);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return messages / seconds;
}

int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 ? fd : -1;
}

// Each client keeps window lines unanswered: with one it waits for each answer before it
// sends the next line. Messages per second, or 0 when an answer was not "ok".
double clientsRun(quint16 port, int clients, int window)
{
    struct Client {
        int fd = -1;
        int toSend = 0;
        int toRead = 0;
        QByteArray in;
    };
    std::vector<Client> all(static_cast<size_t>(clients));
    for (Client& c : all) {
        c.fd = connectTo(port);
        c.toSend = c.toRead = messages / clients;
    }
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    auto sendLines = [&](Client& c, int n) {
        QByteArray bytes;
        for (; n > 0 && c.toSend > 0; --n, --c.toSend)
            bytes += line(sent++);
        return ::send(c.fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    };
    bool ok = true;
    for (Client& c : all)
        ok = ok && c.fd >= 0 && sendLines(c, window);
    int waiting = clients;
    while (ok && waiting > 0) {
        std::vector<pollfd> polled;
        for (const Client& c : all)
            polled.push_back({ c.fd, static_cast<short>(c.toRead > 0 ? POLLIN : 0), 0 });
        if (::poll(polled.data(), polled.size(), 10000) <= 0)
            return 0;
        for (size_t i = 0; ok && i < all.size(); ++i) {
            Client& c = all[i];
            if (!(polled[i].revents & POLLIN))
                continue;
            char buffer[16384];
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return 0;
            c.in.append(buffer, n);
            int answered = 0;
            for (qsizetype end; ok && (end = c.in.indexOf('\n')) >= 0; c.in.remove(0, end + 1), ++answered)
                ok = c.in.left(end).contains(R"("ok":true)");
            c.toRead -= answered;
            if (c.toRead == 0)
                --waiting;
            else if (ok && answered > 0 && c.toSend > 0)
                ok = sendLines(c, answered);
        }
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    for (const Client& c : all)
        ::close(c.fd);
    return ok ? messages / seconds : 0.0;
}

// The server runs on this thread's event loop, the clients on another thread.
double intakePerSecond(const QString& queueFile, int clients, int window)
{
    auto manager = std::make_shared<CommSMSManager>(queueFile);
    manager->maxQueued = messages;
    CommTcpServer server;
    server.setManager(manager);
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    if (!server.start(QString::number(port)))
        return 0;
    std::atomic<bool> done { false };
    double rate = 0;
    std::thread load([&] {
        rate = clientsRun(port, clients, window);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    load.join();
    return rate;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bool passed = true;
    struct Load {
        const char* name;
        int clients;
        int window;
        bool judged; // one client that waits for each answer can share no commit: shown only
    };
    for (const Load& load : { Load { "1 client, each line alone", 1, 1, false },
                              Load { "8 clients, each waiting for its answer", 8, 1, true },
                              Load { "1 client, 32 lines on their way", 1, 32, true } }) {
        std::vector<double> ratios;
        for (int r = 0; r < rounds; ++r) {
            const QString name = QStringLiteral("%1-%2-%3").arg(load.clients).arg(load.window).arg(r);
            const double raw = rawInsertsPerSecond(dir.filePath(name + QStringLiteral(".db")));
            const double intake = intakePerSecond(dir.filePath(name + QStringLiteral(".dat")), load.clients, load.window);
            ratios.push_back(intake / raw);
            std::printf("%s, round %d: raw SQLite %.0f/s, TCP intake %.0f/s, ratio %.2f\n", load.name, r + 1, raw,
                        intake, intake / raw);
        }
        const double ratio = median(ratios);
        const char* verdict = !load.judged ? "(not judged)" : ratio >= 1.0 ? "PASS (>= 1x)" : "FAIL (< 1x)";
        std::printf("%s: median ratio %.2f %s\n", load.name, ratio, verdict);
        passed = passed && (!load.judged || ratio >= 1.0);
    }
    return passed ? 0 : 1;
}
