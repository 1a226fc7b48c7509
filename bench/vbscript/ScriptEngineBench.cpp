#include "Dispatch.h"
#include "RegionalSettings.h"
#include "ScriptEngine.h"
#include "ScriptFormat.h"

#include <benchmark/benchmark.h>

#include <QHash>

#include <fstream>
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

// Stands in for the designer's data fields.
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
                     [this](VariantList& a) { return Variant(m_fields.value(a[0].toString().toLower())); });
    }

private:
    QHash<QString, std::shared_ptr<Dispatch>> m_fields;
    void add(const QString& name, Variant v) { m_fields.insert(name.toLower(), std::make_shared<Field>(std::move(v))); }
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

} // namespace

BENCHMARK(CachedEvaluation)->DenseRange(0, 4)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FirstEvaluation)->DenseRange(0, 4)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FormatPattern)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(MillionEvaluations)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
