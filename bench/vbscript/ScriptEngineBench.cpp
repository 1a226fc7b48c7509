#include "Dispatch.h"
#include "LuaPeer.h"
#include "Median.h"
#include "RegionalSettings.h"
#include "ScriptEngine.h"
#include "ScriptFormat.h"
#include "clsKeyedCollection.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

class Field : public Dispatch {
public:
    explicit Field(Variant value) : m_value(std::move(value))
    {
        defineMethod(QStringLiteral("getValue"), {}, [this](VariantList&) { return m_value; });
    }

private:
    Variant m_value;
};

// Stands in for the designer's data fields: its case-blind keyed collection, one object a field.
class Fields : public Dispatch {
public:
    Fields()
    {
        add(QStringLiteral("Total"), Variant(1234.5));
        add(QStringLiteral("Price"), Variant(99.95));
        add(QStringLiteral("Qty"), Variant(qint16(12)));
        add(QStringLiteral("Name"), Variant("espresso doppio"));
        add(QStringLiteral("Amount"), Variant(7.25));
        defineMethod(QStringLiteral("item"), {{QStringLiteral("key"), VarType::String, false, {}}},
                     [this](VariantList& a) { return Variant(m_fields.item(a[0].toString())); });
    }

private:
    clsKeyedCollection<std::shared_ptr<Dispatch>> m_fields;
    void add(const QString& name, Variant v) { m_fields.add(std::make_shared<Field>(std::move(v)), name); }
};

// Stands in for the designer's function library.
class Library : public Dispatch {
public:
    Library()
    {
        const Param any{QStringLiteral("v"), VarType::Variant, false, {}};
        defineMethod(QStringLiteral("IIf_"), {any, any, any},
                     [](VariantList& a) { return a[0].toBool() ? a[1] : a[2]; });
        defineMethod(QStringLiteral("FStr"),
                     {any, {QStringLiteral("format"), VarType::String, true, Variant("")},
                      {QStringLiteral("firstDay"), VarType::Long, true, Variant(qint32(0))},
                      {QStringLiteral("firstWeek"), VarType::Long, true, Variant(qint32(0))}},
                     [](VariantList& a) {
                         return ScriptFormat::format(a[0], a[1].toString(), a[2].toLong(), a[3].toLong());
                     });
        defineMethod(QStringLiteral("sum"),
                     {{QStringLiteral("slot"), VarType::Integer, false, {}}, {QStringLiteral("v"), VarType::Double, false, {}}},
                     [this](VariantList& a) {
                         m_sum += a[1].toDouble();
                         return Variant(m_sum);
                     });
    }

private:
    double m_sum = 0;
};

const char* const texts[] = {
    "oDf.item(\"Total\").getValue * 1.23 + 5",
    "FStr(oDf.item(\"Price\").getValue, \"#,##0.00\") & \" EUR\"",
    "IIf_(oDf.item(\"Qty\").getValue > 10, \"many\", \"few\")",
    "Left(UCase(oDf.item(\"Name\").getValue), 12)",
    "sum(0, oDf.item(\"Amount\").getValue)",
};

void prepare(ScriptEngine& engine)
{
    RegionalSettings::setCurrent(RegionalSettings::english());
    engine.addObject(QStringLiteral("oDf"), std::make_shared<Fields>(), false);
    engine.addObject(QStringLiteral("oFunctions"), std::make_shared<Library>(), true);
}

void CachedEvaluation(benchmark::State& state)
{
    ScriptEngine engine;
    prepare(engine);
    const QString text = QString::fromUtf8(texts[state.range(0)]);
    engine.evaluate(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.evaluate(text));
    state.SetLabel(texts[state.range(0)]);
}

// A cache of one text and two texts taken in turn: every evaluation parses.
void FirstEvaluation(benchmark::State& state)
{
    ScriptLimits limits;
    limits.maxCachedTexts = 1;
    ScriptEngine engine(limits);
    prepare(engine);
    const QString a = QString::fromUtf8(texts[state.range(0)]);
    const QString b = a + QLatin1Char(' ');
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.evaluate(flip ? a : b));
        flip = !flip;
    }
    state.SetLabel(texts[state.range(0)]);
}

void FormatPattern(benchmark::State& state)
{
    RegionalSettings::setCurrent(RegionalSettings::english());
    const Variant value(99.95);
    const QString pattern = QStringLiteral("#,##0.00");
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptFormat::format(value, pattern));
}

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One million evaluations after a warm-up: the resident size must not grow.
void MillionEvaluations(benchmark::State& state)
{
    ScriptEngine engine;
    prepare(engine);
    QStringList all;
    for (const char* t : texts)
        all << QString::fromUtf8(t);
    for (const QString& t : all)
        for (int i = 0; i < 1000; ++i)
            engine.evaluate(t);
    const long before = residentKiB();
    for (auto _ : state)
        for (int i = 0; i < 1000000; ++i)
            benchmark::DoNotOptimize(engine.evaluate(all[i % all.size()]));
    state.counters["rss_growth_KiB"] = double(residentKiB() - before);
    state.counters["cached_texts"] = double(engine.cachedTexts());
}

using Clock = std::chrono::steady_clock;

// Nanoseconds per call of a batch of calls.
double perCall(const std::function<void()>& call, int count)
{
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        call();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / count;
}

// Batches of each side in turn, the first side changing each round, so a busy moment of the
// shared machine falls on both: the ratio of the medians.
double interleavedRatio(const std::function<void()>& ours, const std::function<void()>& peer, double& oursNs,
                        double& peerNs)
{
    constexpr int rounds = 21;
    constexpr int batch = 4000;
    std::vector<double> a, b;
    perCall(ours, batch);
    perCall(peer, batch);
    for (int round = 0; round < rounds; ++round) {
        if (round % 2) {
            a.push_back(perCall(ours, batch));
            b.push_back(perCall(peer, batch));
        } else {
            b.push_back(perCall(peer, batch));
            a.push_back(perCall(ours, batch));
        }
    }
    oursNs = median(a);
    peerNs = median(b);
    return oursNs / peerNs;
}

// Each expression against Lua 5.4: evaluated from the cache against a precompiled chunk, and
// parsed and evaluated against a load and call.
bool compareWithLua()
{
    bool ok = true;
    std::printf("\n%-4s %-62s %9s %9s %7s %6s\n", "kind", "expression", "ours ns", "lua ns", "ratio", "goal");
    for (int kind = 0; kind < 5; ++kind) {
        const QString text = QString::fromUtf8(texts[kind]);
        double oursNs = 0, peerNs = 0;

        ScriptEngine engine;
        prepare(engine);
        LuaPeer lua;
        lua.compile(kind);
        const double cached = interleavedRatio([&] { benchmark::DoNotOptimize(engine.evaluate(text)); },
                                               [&] { lua.run(); }, oursNs, peerNs);
        const bool cachedPass = cached <= 1.2;
        std::printf("%-4d %-62s %9.0f %9.0f %6.2fx <=1.2  %s (cached / precompiled)\n", kind, texts[kind], oursNs,
                    peerNs, cached, cachedPass ? "PASS" : "FAIL");

        ScriptLimits limits;
        limits.maxCachedTexts = 1;
        ScriptEngine parsing(limits);
        prepare(parsing);
        const QString spaced = text + QLatin1Char(' ');
        const std::string luaText = LuaPeer::source(kind);
        const std::string luaSpaced = luaText + ' ';
        bool flip = false, luaFlip = false;
        const double parsed = interleavedRatio(
            [&] {
                benchmark::DoNotOptimize(parsing.evaluate(flip ? text : spaced));
                flip = !flip;
            },
            [&] {
                lua.loadAndRun(luaFlip ? luaText : luaSpaced);
                luaFlip = !luaFlip;
            },
            oursNs, peerNs);
        const bool parsedPass = parsed <= 1.0;
        std::printf("%-4d %-62s %9.0f %9.0f %6.2fx <=1.0  %s (parse + evaluate / load + call)\n", kind, "", oursNs,
                    peerNs, parsed, parsedPass ? "PASS" : "FAIL");
        ok &= cachedPass && parsedPass;
    }
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok;
}

} // namespace

BENCHMARK(CachedEvaluation)->DenseRange(0, 4)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FirstEvaluation)->DenseRange(0, 4)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FormatPattern)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(MillionEvaluations)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return compareWithLua() ? 0 : 1;
}
