// The queue's speed with 100,000 messages waiting: a durable Send, a SendList of 10,000,
// finding the earliest due message and opening the queue at start. Each case checks its
// bound on the median of its runs; the program fails when one is missed.

#include "SMSSender.h"
#include "clsKeyValueList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int queued = 100000;
bool boundMissed = false;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString dataFolder()
{
    return folder().filePath(QStringLiteral("Tessaly10"));
}

SMSSenderSetup setup(KeepAlive& keepAlive)
{
    SMSSenderSetup s;
    s.dataFolder = dataFolder();
    s.keepAlive = &keepAlive;
    return s;
}

// Fills the queue file once with messages due in a year.
void prepareQueue()
{
    static bool done = false;
    if (done)
        return;
    KeepAlive keepAlive;
    SMSSender engine(setup(keepAlive));
    if (engine.queueCount() < queued) {
        clsKeyValueList list;
        for (int i = engine.queueCount(); i < queued; ++i)
            list.add(QStringLiteral("+4915%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("Your table is ready"));
        engine.SendList(&list, Variant::fromDateTime(QDateTime::currentDateTime().addYears(1)));
    }
    done = true;
}

// Times each iteration, reports the median and checks it against the bound.
class Median {
public:
    explicit Median(benchmark::State& state, double boundMs) : m_state(state), m_boundMs(boundMs) {}
    ~Median()
    {
        if (m_ms.empty())
            return;
        std::sort(m_ms.begin(), m_ms.end());
        const double median = m_ms[m_ms.size() / 2];
        m_state.counters["median_ms"] = median;
        m_state.counters["bound_ms"] = m_boundMs;
        if (median >= m_boundMs) {
            boundMissed = true;
            m_state.SkipWithError("median over its bound");
        }
    }
    template <class Body>
    void time(Body&& body)
    {
        QElapsedTimer t;
        t.start();
        body();
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        m_ms.push_back(ms);
        m_state.SetIterationTime(ms / 1e3);
    }

private:
    benchmark::State& m_state;
    double m_boundMs;
    std::vector<double> m_ms;
};

void BM_SendOneMore(benchmark::State& state)
{
    prepareQueue();
    KeepAlive keepAlive;
    SMSSender engine(setup(keepAlive));
    const Variant later = Variant::fromDateTime(QDateTime::currentDateTime().addYears(1));
    Median median(state, 5.0);
    for (auto _ : state)
        median.time([&] { engine.Send(QStringLiteral("+491701234567"), QStringLiteral("one more"), later); });
}

void BM_SendList10000(benchmark::State& state)
{
    prepareQueue();
    KeepAlive keepAlive;
    SMSSender engine(setup(keepAlive));
    const Variant later = Variant::fromDateTime(QDateTime::currentDateTime().addYears(1));
    clsKeyValueList list;
    for (int i = 0; i < 10000; ++i)
        list.add(QStringLiteral("+4916%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("Happy hour starts now"));
    Median median(state, 300.0);
    for (auto _ : state)
        median.time([&] { engine.SendList(&list, later); });
}

void BM_EarliestDue(benchmark::State& state)
{
    prepareQueue();
    Queue queue(dataFolder());
    Median median(state, 0.1);
    QueueRow row;
    for (auto _ : state)
        median.time([&] { benchmark::DoNotOptimize(queue.GetItem(row)); });
}

void BM_OpenAtStart(benchmark::State& state)
{
    prepareQueue();
    KeepAlive keepAlive;
    Median median(state, 500.0);
    for (auto _ : state)
        median.time([&] {
            SMSSender engine(setup(keepAlive));
            benchmark::DoNotOptimize(engine.queueCount());
        });
}

BENCHMARK(BM_OpenAtStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EarliestDue)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SendOneMore)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendList10000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the engine's timer needs an event loop's thread
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return boundMissed ? 1 : 0;
}
