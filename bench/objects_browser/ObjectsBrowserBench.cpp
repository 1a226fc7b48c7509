// The objects browser follows the control tree's order after every change of the page's
// controls. On a template of 10,000 controls (a root section, 99 sections of 100 labels) the
// browser's walk after one change must take under 2 ms median: after a change that leaves
// the order as it was, and after two labels of one section swapped places. The program
// prints each median with PASS or FAIL.
#include "Median.h"
#include "NumberedLanguage.h"
#include "clsContainer.h"
#include "clsLabelControl.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "frmObjectsBrowserTree.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr int sections = 99;
constexpr int labelsPerSection = 100;
constexpr int runs = 41;
constexpr double boundMs = 2.0;

std::shared_ptr<clsTree> tenThousandControls()
{
    auto tree = std::make_shared<clsTree>();
    const auto add = [&](std::shared_ptr<IGeneralControl> control, const QString& id, const QString& parent) {
        control->setId(id);
        control->getName()->setValue(id.toLower(), true);
        if (!tree->addNode(std::dynamic_pointer_cast<IObject>(control), id, parent, 4)) {
            std::fprintf(stderr, "no node %s\n", qPrintable(id));
            std::exit(2);
        }
    };
    add(std::make_shared<clsContainer>(), QStringLiteral("R"), QString());
    for (int s = 0; s < sections; ++s) {
        const QString section = QStringLiteral("S%1").arg(s);
        add(std::make_shared<clsContainer>(), section, QStringLiteral("R"));
        for (int l = 0; l < labelsPerSection; ++l)
            add(std::make_shared<clsLabelControl>(), QStringLiteral("L%1_%2").arg(s).arg(l), section);
    }
    return tree;
}

// Swaps two neighbouring children of a section, as a move along a row does.
void swapNeighbours(clsTree& tree, const QString& first, const QString& second)
{
    auto a = tree.item(first);
    auto b = tree.item(second);
    auto parent = tree.item(a->getParentKey());
    const QString before = a->getPreviousSiblingKey();
    const QString after = b->getNextSiblingKey();
    if (before.isEmpty())
        parent->setFirstChildKey(second);
    else
        tree.item(before)->setNextSiblingKey(second);
    if (after.isEmpty())
        parent->setLastChildKey(first);
    else
        tree.item(after)->setPreviousSiblingKey(first);
    b->setPreviousSiblingKey(before);
    b->setNextSiblingKey(first);
    a->setPreviousSiblingKey(second);
    a->setNextSiblingKey(after);
}

double medianMs(const std::function<void()>& change, frmObjectsBrowserTree& browser)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        change();
        QElapsedTimer clock;
        clock.start();
        browser.followTreeOrder();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installNumberedLanguage();
    bool passed = true;
    {
        frmObjectsBrowserTree browser;
        browser.resize(300, 600);
        browser.show();
        auto tree = tenThousandControls();
        browser.setObjectsTree(tree);
        const auto report = [&](const char* what, double ms) {
            const bool ok = ms < boundMs;
            passed = passed && ok;
            std::printf("browser's walk after %s, %d controls: %.3f ms median (goal < %.1f ms)  %s\n", what,
                        tree->getCount(), ms, boundMs, ok ? "PASS" : "FAIL");
        };
        report("a change that keeps the order", medianMs([] {}, browser));
        bool swapped = false;
        report("two labels swapped", medianMs(
                                         [&] {
                                             const QString a = QStringLiteral("L%1_3").arg(sections / 2);
                                             const QString b = QStringLiteral("L%1_4").arg(sections / 2);
                                             swapped ? swapNeighbours(*tree, b, a) : swapNeighbours(*tree, a, b);
                                             swapped = !swapped;
                                         },
                                         browser));
    }
    clsMultiLanguageSupport::releaseProcessWide();
    return passed ? 0 : 1;
}
