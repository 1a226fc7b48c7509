// The designer's start-up as the user meets it: `ticket-host --sample` started as a fresh
// process, until the designer it starts has shown its first window, against a minimal Qt
// Widgets program started the same way until its first window is shown. Both sides run in
// turns, several rounds, after one round that registers the designer and copies the
// sample; the goal is the medians' ratio, at most 2. The programs write the moment their
// first window is drawn to the file named by SUITE_FIRST_WINDOW_STAMP, and end there.
#include "Median.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int rounds = 9;
constexpr int timeoutMs = 60000;

// A home of its own, so the registration and the sample copy are the benchmark's; the
// display is the caller's, offscreen when there is none.
QProcessEnvironment environmentIn(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString root = home.path();
    environment.insert(QStringLiteral("HOME"), root);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(name), root + QLatin1Char('/') + QString::fromLatin1(name).toLower());
    const QString runtime = root + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) && !environment.contains(QStringLiteral("DISPLAY"))
        && !environment.contains(QStringLiteral("WAYLAND_DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Milliseconds from the start of the program to its first window drawn; negative when it
// showed none.
double firstWindow(const QString& program, const QStringList& arguments, QProcessEnvironment environment,
                   const QString& stampPath)
{
    QFile::remove(stampPath);
    environment.insert(QStringLiteral("SUITE_FIRST_WINDOW_STAMP"), stampPath);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    const auto start = std::chrono::steady_clock::now();
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1.0;
    }
    QFile stamp(stampPath);
    if (!stamp.open(QIODevice::ReadOnly))
        return -1.0;
    bool read = false;
    const qint64 shownNs = stamp.readAll().trimmed().toLongLong(&read);
    if (!read)
        return -1.0;
    const qint64 startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return double(shownNs - startNs) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QProcessEnvironment environment = environmentIn(home);
    const QString stamp = home.filePath(QStringLiteral("first-window"));
    const QString host = QStringLiteral(STARTUP_TICKET_HOST);
    const QString minimal = QStringLiteral(STARTUP_MINIMAL_WINDOW);
    const QStringList sample{QStringLiteral("--sample")};

    if (firstWindow(host, sample, environment, stamp) < 0 || firstWindow(minimal, {}, environment, stamp) < 0) {
        std::printf("a program showed no window: FAIL\n");
        return 1;
    }
    std::vector<double> hostTimes;
    std::vector<double> minimalTimes;
    for (int round = 0; round < rounds; ++round) {
        // Which goes first changes each round, so neither always follows the other's traces.
        for (int side = 0; side < 2; ++side) {
            const bool hostSide = (round + side) % 2 == 0;
            const double ms = hostSide ? firstWindow(host, sample, environment, stamp)
                                       : firstWindow(minimal, {}, environment, stamp);
            if (ms < 0) {
                std::printf("a program showed no window: FAIL\n");
                return 1;
            }
            (hostSide ? hostTimes : minimalTimes).push_back(ms);
        }
    }
    const double ours = median(hostTimes);
    const double theirs = median(minimalTimes);
    const double ratio = ours / theirs;
    const bool pass = ratio <= 2.0;
    std::printf("start-up to the first window: ticket-host --sample %.1f ms, minimal Qt Widgets program %.1f ms"
                " (medians of %d)  ratio %.2f (goal <= 2)  %s\n",
                ours, theirs, rounds, ratio, pass ? "PASS" : "FAIL");
    return pass ? 0 : 1;
}
