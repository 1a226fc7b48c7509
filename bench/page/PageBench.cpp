// One edit of a leaf control on pages of 500, 2,000 and 8,000 controls, as the page viewer
// makes it (empty undo stores, the page's move, a roll-back when refused):
//   move, resize, add, undo (a refused move and the replay of its undo records)
// Goals: each under 0.2 ms median on the 2,000-control page, and a move on 8,000 controls
// at most 1.2 x the move on 500. The page is what templates hold: sections of four text
// rows of five labels under one root section.
#include "BenchSupport.h"
#include "NumberedLanguage.h"
#include "ControlValues.h"
#include "UndoJournal.h"
#include "clsCollectionObjects.h"
#include "clsLines.h"
#include "clsObjectList.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "clsUtilities.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using namespace ControlValues;

namespace {

constexpr int rowsPerSection = 4;
constexpr int leavesPerRow = 5;
constexpr float leafWidth = 3.0f;
constexpr float pageWidth = 40.0f;

struct Page {
    FixedCells cells;
    std::shared_ptr<clsTemplatePage> page;
    // A leaf in the middle of the page: the last of its row, with free room to its right.
    std::shared_ptr<IGeneralControl> probe;
    float probeTop = 0.0f; // page coordinates
    float freeTop = 0.0f;  // a row of the middle section with room at the right
};

[[noreturn]] void die(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(2);
}

std::unique_ptr<Page> build(int controls)
{
    auto made = std::make_unique<Page>();
    auto& page = made->page;
    page = std::make_shared<clsTemplatePage>();
    page->addListenerTemplate(&made->cells);
    const int perSection = rowsPerSection * leavesPerRow + 1;
    const int sections = std::max(1, (controls - 1) / perSection);
    const float height = static_cast<float>(sections * rowsPerSection + 2);
    auto root = page->CreateContainer(0, 0, 0, QString());
    float h = height, w = pageWidth, x = 0, y = 0;
    bool raise = false;
    if (!root || !page->moveContainer(root, x, y, h, w, raise))
        die("no root");
    for (int s = 0; s < sections; ++s) {
        const float top = static_cast<float>(s * rowsPerSection);
        auto section = page->CreateContainer(0, top, IContainer::TypeStatic, QString());
        if (!section)
            die("no section");
        put(section->getHeight(), static_cast<float>(rowsPerSection));
        for (int r = 0; r < rowsPerSection; ++r)
            for (int l = 0; l < leavesPerRow; ++l) {
                auto leaf = page->createNonContainer(static_cast<float>(l) * (leafWidth + 1), top + static_cast<float>(r),
                                                     1, leafWidth, INonContainer::TypeLabel, QString(), raise);
                if (!leaf)
                    die("no leaf");
                if (s == sections / 2 && r == 1 && l == leavesPerRow - 1) {
                    made->probe = leaf;
                    made->probeTop = top + static_cast<float>(r);
                    made->freeTop = top + 2.0f;
                }
            }
    }
    UndoJournal::emptyStores();
    return made;
}

// The viewer's sequence around one move of a leaf control: the undo records of a refused
// move are replayed.
bool edit(clsTemplatePage& page, const std::shared_ptr<IGeneralControl>& control, float x, float y, float h, float w)
{
    UndoJournal::emptyStores();
    bool raise = false;
    const bool moved = page.moveNonContainer2(control, x, y, h, w, false, true, raise);
    if (!moved) {
        UndoJournal::restoreOldPositioningValues(page.getControls(), UndoJournal::positioningStore());
        UndoJournal::restoreOldLineData(page.getLines(), UndoJournal::rowStore());
    }
    UndoJournal::emptyStores();
    return moved;
}

using Clock = std::chrono::steady_clock;
double microseconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::micro>(b - a).count();
}

constexpr int runs = 201;

std::map<std::string, double> measure(int controls)
{
    auto made = build(controls);
    clsTemplatePage& page = *made->page;
    const auto probe = made->probe;
    const float baseLeft = static_cast<float>(leavesPerRow - 1) * (leafWidth + 1);
    std::map<std::string, std::vector<double>> times;
    for (int i = 0; i < runs; ++i) {
        // Move right and back again, so every run starts from the same page.
        const float to = (i % 2 == 0) ? baseLeft + 8.0f : baseLeft;
        auto a = Clock::now();
        if (!edit(page, probe, to, made->probeTop, 1, leafWidth))
            die("move refused");
        auto b = Clock::now();
        times["move"].push_back(microseconds(a, b));

        const float wide = (i % 2 == 0) ? leafWidth + 4.0f : leafWidth;
        a = Clock::now();
        if (!edit(page, probe, baseLeft, made->probeTop, 1, wide))
            die("resize refused");
        b = Clock::now();
        times["resize"].push_back(microseconds(a, b));

        bool raise = false;
        a = Clock::now();
        auto added = page.createNonContainer(30, made->freeTop, 1, leafWidth, INonContainer::TypeLabel, QString(), raise);
        b = Clock::now();
        if (!added)
            die("add refused");
        times["add"].push_back(microseconds(a, b));
        page.deleteControl(added->getId());
        UndoJournal::emptyStores();

        // Past the section's right edge: refused after the row was fitted, and the records
        // of the attempt replayed.
        a = Clock::now();
        if (edit(page, probe, pageWidth - 1.0f, made->probeTop, 1, leafWidth))
            die("a move past the edge was accepted");
        b = Clock::now();
        times["undo"].push_back(microseconds(a, b));
        if (left(probe) != baseLeft)
            die("the refused move changed the control");
    }
    std::map<std::string, double> medians;
    for (auto& [name, values] : times)
        medians[name] = median(values);
    return medians;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installNumberedLanguage();

    const std::vector<int> sizes{500, 2000, 8000};
    std::map<int, std::map<std::string, double>> results;
    // A first round warms caches and heap, so the smallest page is not charged for them.
    clsUtilities::release();
    measure(sizes.front());
    for (int size : sizes) {
        clsUtilities::release();
        results[size] = measure(size);
    }
    bool ok = true;
    std::printf("%-8s %12s %12s %12s   median us; goal: < 200 us at 2,000\n", "edit", "500", "2,000", "8,000");
    for (const char* name : {"move", "resize", "add", "undo"}) {
        const double at2000 = results[2000][name];
        const bool pass = at2000 < 200.0;
        std::printf("%-8s %12.1f %12.1f %12.1f   %s\n", name, results[500][name], at2000, results[8000][name],
                    pass ? "PASS" : "FAIL");
        ok &= pass;
    }
    const double growth = results[8000]["move"] / results[500]["move"];
    const bool flat = growth <= 1.2;
    std::printf("growth of a move from 500 to 8,000 controls: %.2fx (goal <= 1.2x)  %s\n", growth, flat ? "PASS" : "FAIL");
    ok &= flat;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
