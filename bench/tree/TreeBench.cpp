// Every step on a template-shaped tree (sections of 50 controls) must stay linear in the
// node count (50,000 to 100,000 nodes: at most twice the time plus 20 %) and take under
// 100 ms at 100,000 nodes. The program checks both bounds
// after the run and fails when one is broken.
//
// The heap is kept once grown: otherwise every iteration hands tens of megabytes back to the
// system and faults them in again, and on a virtual machine those faults outweigh the
// tree's own work. A designer process keeps its heap in the same way.
#include "BenchControl.h"
#include "IListenerTree.h"
#include "ITreeForwardIterator.h"
#include "ITreeRandomIterator.h"
#include "ITreeStuckIterator.h"
#include "MedianReporter.h"
#include "clsEventTree.h"
#include "clsTree.h"
#include "clsTreeNode.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <map>
#include <string>

namespace {

constexpr qint32 sectionSize = 50;

std::shared_ptr<clsTree> buildTree(qint64 nodes)
{
    auto tree = std::make_shared<clsTree>();
    tree->addNode(std::make_shared<BenchControl>("root"), "root", "-1", 2);
    QString section;
    for (qint64 i = 1; i < nodes; ++i) {
        const QString key = QStringLiteral("D%1").arg(i);
        if (section.isEmpty() || i % (sectionSize + 1) == 1) {
            tree->addNode(std::make_shared<BenchControl>(key), key, "root", 4);
            section = key;
        } else {
            tree->addNode(std::make_shared<BenchControl>(key), key, section, 4);
        }
    }
    return tree;
}

class CountingListener : public IListenerTree {
public:
    qint64 count = 0;
    void nodeDeleted(const std::shared_ptr<clsEventTree>&) override { ++count; }
};

void build(benchmark::State& state)
{
    for (auto _ : state) {
        auto tree = buildTree(state.range(0));
        state.PauseTiming(); // emptying it is the removal's step
        tree.reset();
        state.ResumeTiming();
    }
}

void forwardWalk(benchmark::State& state)
{
    const auto tree = buildTree(state.range(0));
    for (auto _ : state) {
        auto it = std::dynamic_pointer_cast<ITreeForwardIterator>(tree->newTreeIterator(0));
        qint64 seen = 0;
        while (it->getNextNode())
            ++seen;
        if (seen != state.range(0))
            state.SkipWithError("walk incomplete");
    }
}

void stuckWalk(benchmark::State& state)
{
    const auto tree = buildTree(state.range(0));
    for (auto _ : state) {
        auto it = std::dynamic_pointer_cast<ITreeStuckIterator>(tree->newTreeIterator(2));
        it->setStuck(false);
        it->setRetrieveRootNodeAsChild(true);
        qint64 seen = 0;
        while (!it->getTreeHasBeenParsed())
            if (it->getNextChild())
                ++seen;
        if (seen != state.range(0))
            state.SkipWithError("walk incomplete");
    }
}

void randomWalk(benchmark::State& state)
{
    const auto tree = buildTree(state.range(0));
    const auto root = tree->getRootNode();
    for (auto _ : state) {
        auto it = std::dynamic_pointer_cast<ITreeRandomIterator>(tree->newTreeIterator(1));
        qint64 seen = 1;
        QString section = root->getFirstChildKey();
        while (!section.isEmpty()) {
            it->setCurrentNode(section);
            while (it->getNextChild())
                ++seen;
            ++seen;
            section = tree->item(section)->getNextSiblingKey();
        }
        if (seen != state.range(0))
            state.SkipWithError("walk incomplete");
    }
}

void copyAll(benchmark::State& state)
{
    const auto tree = buildTree(state.range(0));
    for (auto _ : state) {
        auto copy = std::make_shared<clsTree>();
        copy->copyAllTree(tree);
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}

void copySubtree(benchmark::State& state)
{
    const auto tree = buildTree(state.range(0));
    const auto top = std::dynamic_pointer_cast<IGeneralControl>(tree->getRootNode()->getData());
    for (auto _ : state) {
        auto copy = std::make_shared<clsTree>();
        if (!copy->buildTreeOfCopies(tree, top, false, true) || copy->getCount() != state.range(0))
            state.SkipWithError("copy incomplete");
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}

void removeAll(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = buildTree(state.range(0));
        CountingListener first, second;
        tree->addListenerTree(&first);
        tree->addListenerTree2(&second);
        state.ResumeTiming();
        tree->removeNode("root");
        if (second.count != state.range(0) || tree->getCount() != 0)
            state.SkipWithError("removal incomplete");
    }
}

constexpr qint64 half = 50000;
constexpr qint64 full = 100000;

BENCHMARK(build)->Arg(half)->Arg(full)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(forwardWalk)->Arg(half)->Arg(full)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(stuckWalk)->Arg(half)->Arg(full)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(randomWalk)->Arg(half)->Arg(full)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(copyAll)->Arg(half)->Arg(full)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(copySubtree)->Arg(half)->Arg(full)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(removeAll)->Arg(half)->Arg(full)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // One line per step: both sizes, the time per node at each, and the ratio the bound is
    // about (linear: at most 2 x 1.2 = 2.4 from half to full size).
    bool ok = !reporter.failed;
    std::printf("\n%-12s %10s %10s %9s %9s %6s  %s\n", "step", "ms 50k", "ms 100k", "ns/node", "ns/node",
                "ratio", "bound: ratio <= 2.4, under 100 ms at 100k");
    for (const auto& [step, times] : reporter.milliseconds) {
        if (!times.count(half) || !times.count(full))
            continue;
        const double atHalf = times.at(half);
        const double atFull = times.at(full);
        const double ratio = atFull / atHalf;
        const bool linear = ratio <= 2.0 * 1.2;
        const bool fast = atFull < 100.0;
        std::printf("%-12s %10.2f %10.2f %9.1f %9.1f %6.2f  %s%s\n", step.c_str(), atHalf, atFull,
                    atHalf * 1e6 / half, atFull * 1e6 / full, ratio, linear ? "linear" : "NOT LINEAR",
                    fast ? "" : ", OVER 100 ms");
        ok = ok && linear && fast;
    }
    return ok ? 0 : 1;
}
