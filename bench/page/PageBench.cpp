// One edit of a leaf control on pages of 500, 2,000 and 8,000 controls, as the page viewer
// makes it (empty undo stores, the page's move, a roll-back when refused):
//   move   a drag to the next row of its section and back, so every move relinks the
//          section's 100 children
//   resize, add, undo (a refused move across rows and the replay of its undo records)
// Goals: a move under 0.1 ms median on the 2,000-control page and on 8,000 controls at
// most 1.2 x the move on 500; the other edits under 0.2 ms on 2,000. The page is what
// large templates hold: sections of twenty text rows of five labels under one root section.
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

constexpr int rowsPerSection = 20;
constexpr int leavesPerRow = 5;
constexpr float leafWidth = 3.0f;
constexpr float pageWidth = 40.0f;

struct Page {
    FixedCells cells;
    std::shared_ptr<clsTemplatePage> page;
    // A leaf in the middle of the page: the last of its row, with free room to its right
    // on the next row too.
    std::shared_ptr<IGeneralControl> probe;
    float probeTop = 0.0f; // page coordinates
    float freeTop = 0.0f;  // the next row of the middle section
    float homeTop = 0.0f;  // the probe's top in its section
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
                    made->freeTop = top + static_cast<float>(r + 1);
                }
            }
    }
    made->homeTop = top(made->probe);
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
// Rounds before the measured ones: caches and heap are warm for every page alike.
constexpr int warmUpRounds = 10;

using Times = std::map<std::string, std::vector<double>>;

// One round of the edits on the page, each timed into times.
void editRound(Page& made, int round, Times& times)
{
    clsTemplatePage& page = *made.page;
    const auto& probe = made.probe;
    const float baseLeft = static_cast<float>(leavesPerRow - 1) * (leafWidth + 1);
    const float freeLeft = baseLeft + 8.0f;
    const float homeTop = made.homeTop;
    // Down to the next row and back up again, so every round starts from the same page.
    auto a = Clock::now();
    if (!edit(page, probe, freeLeft, made.freeTop, 1, leafWidth))
        die("move refused");
    auto b = Clock::now();
    times["move"].push_back(microseconds(a, b));
    a = Clock::now();
    if (!edit(page, probe, baseLeft, made.probeTop, 1, leafWidth))
        die("move back refused");
    b = Clock::now();
    times["move"].push_back(microseconds(a, b));
    if (top(probe) != homeTop)
        die("the move back left the control on another row");

    const float wide = (round % 2 == 0) ? leafWidth + 4.0f : leafWidth;
    a = Clock::now();
    if (!edit(page, probe, baseLeft, made.probeTop, 1, wide))
        die("resize refused");
    b = Clock::now();
    times["resize"].push_back(microseconds(a, b));

    bool raise = false;
    a = Clock::now();
    auto added = page.createNonContainer(30, made.probeTop, 1, leafWidth, INonContainer::TypeLabel, QString(), raise);
    b = Clock::now();
    if (!added)
        die("add refused");
    times["add"].push_back(microseconds(a, b));
    page.deleteControl(added->getId());
    UndoJournal::emptyStores();

    // Onto the next row past the section's right edge: refused after the row was fitted,
    // and the records of the attempt replayed.
    a = Clock::now();
    if (edit(page, probe, pageWidth - 1.0f, made.freeTop, 1, leafWidth))
        die("a move past the edge was accepted");
    b = Clock::now();
    times["undo"].push_back(microseconds(a, b));
    if (left(probe) != baseLeft)
        die("the refused move changed the control");
}

// The pages in turns, round by round, the first of each round changing: a busy stretch of
// the shared machine falls on every size alike, so the growth compares like with like.
std::map<int, std::map<std::string, double>> measure(const std::vector<int>& sizes)
{
    std::vector<std::unique_ptr<Page>> pages;
    for (int size : sizes)
        pages.push_back(build(size));
    std::map<int, Times> times;
    Times warmUp;
    for (int round = 0; round < warmUpRounds + runs; ++round)
        for (size_t k = 0; k < pages.size(); ++k) {
            const size_t at = (size_t(round) + k) % pages.size();
            editRound(*pages[at], round, round < warmUpRounds ? warmUp : times[sizes[at]]);
        }
    std::map<int, std::map<std::string, double>> medians;
    for (auto& [size, edits] : times)
        for (auto& [name, values] : edits)
            medians[size][name] = median(values);
    return medians;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installNumberedLanguage();

    clsUtilities::release();
    auto results = measure({500, 2000, 8000});
    bool ok = true;
    std::printf("%-8s %12s %12s %12s   median us; goal at 2,000: a move < 100 us, the others < 200 us\n", "edit",
                "500", "2,000", "8,000");
    for (const char* name : {"move", "resize", "add", "undo"}) {
        const double at2000 = results[2000][name];
        const bool pass = at2000 < (std::string(name) == "move" ? 100.0 : 200.0);
        std::printf("%-8s %12.1f %12.1f %12.1f   %s\n", name, results[500][name], at2000, results[8000][name],
                    pass ? "PASS" : "FAIL");
        ok &= pass;
    }
    const double growth = results[8000]["move"] / results[500]["move"];
    const bool flat = growth <= 1.2;
    std::printf("growth of a move across rows from 500 to 8,000 controls: %.2fx (goal <= 1.2x)  %s\n", growth, flat ? "PASS" : "FAIL");
    ok &= flat;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
