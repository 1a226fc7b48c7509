#include "PageTestSupport.h"

#include "RaisedError.h"

#include "TreeChildren.h"
#include "UndoJournal.h"
#include "clsCollectionObjects.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsTree.h"
#include "clsTreeNode.h"

#include <QMap>
#include <QSet>

#include <random>

// Random sequences of the page viewer's edits on a small page, with the layout's invariants
// checked after each step: every leaf on exactly one row at its own page top, no empty row,
// siblings in reading order, and a refused move rolled back to exactly where it started.
namespace {
struct Snapshot {
    QMap<QString, QString> controls; // id -> parent, rectangle
    QMap<QString, QString> rows;     // row id -> top, height, font size, control ids
    bool operator==(const Snapshot&) const = default;
};

QString describe(const Snapshot& s)
{
    QString text;
    for (auto it = s.controls.begin(); it != s.controls.end(); ++it)
        text += it.key() + ": " + it.value() + "\n";
    for (auto it = s.rows.begin(); it != s.rows.end(); ++it)
        text += "row " + it.key() + ": " + it.value() + "\n";
    return text;
}

class PageLayoutSequenceTest : public PageTest {
protected:
    std::vector<std::shared_ptr<IGeneralControl>> allControls() const
    {
        std::vector<std::shared_ptr<IGeneralControl>> found;
        const auto& tree = *page->getControls();
        for (qint32 i = 1; i <= tree.getCount(); ++i)
            found.push_back(ControlValues::control(tree.item(i)->getData()));
        return found;
    }
    std::vector<std::shared_ptr<IGeneralControl>> leaves() const
    {
        std::vector<std::shared_ptr<IGeneralControl>> found;
        for (const auto& c : allControls())
            if (!ControlValues::isSection(c))
                found.push_back(c);
        return found;
    }
    std::vector<std::shared_ptr<IGeneralControl>> sections() const
    {
        std::vector<std::shared_ptr<IGeneralControl>> found;
        for (const auto& c : allControls())
            if (ControlValues::isSection(c))
                found.push_back(c);
        return found;
    }

    Snapshot snapshot() const
    {
        Snapshot s;
        for (const auto& c : allControls())
            s.controls[c->getId()] = QStringLiteral("%1 %2,%3 %4x%5 fs%6")
                                         .arg(page->getControls()->item(c->getId())->getParentKey())
                                         .arg(leftOf(c))
                                         .arg(topOf(c))
                                         .arg(heightOf(c))
                                         .arg(widthOf(c))
                                         .arg(ControlValues::single(c->getFontSize()));
        const auto& lines = *page->getLines();
        for (qint32 i = 1; i <= lines.getCount(); ++i) {
            const auto row = lines.item(i);
            QStringList ids;
            for (qint32 j = 1; j <= row->getCount(); ++j)
                ids << row->item(j)->getId();
            ids.sort();
            s.rows[row->getId()] = QStringLiteral("%1 h%2 fs%3 [%4]")
                                       .arg(row->getLinePosTop())
                                       .arg(row->getLineHeight())
                                       .arg(row->getFontSize())
                                       .arg(ids.join(','));
        }
        return s;
    }

    void checkInvariants(const std::string& step)
    {
        SCOPED_TRACE(step);
        const auto& lines = *page->getLines();
        QMap<QString, int> onRows;
        for (qint32 i = 1; i <= lines.getCount(); ++i) {
            const auto row = lines.item(i);
            EXPECT_GT(row->getCount(), 0) << "empty row " << row->getId().toStdString();
            for (qint32 j = 1; j <= row->getCount(); ++j) {
                const auto c = row->item(j);
                ++onRows[c->getId()];
                EXPECT_TRUE(page->getControls()->item(c->getId())) << "row holds a deleted control";
            }
        }
        for (const auto& c : leaves()) {
            EXPECT_EQ(onRows.value(c->getId()), 1)
                << c->getId().toStdString() << " is on " << onRows.value(c->getId()) << " rows";
            const auto row = lines.findLineWhichOwnsControl(c);
            if (!row)
                continue;
            float x = leftOf(c), y = topOf(c);
            page->calculateAbsolutePosition(c, x, y);
            EXPECT_FLOAT_EQ(row->getLinePosTop(), y) << c->getId().toStdString() << " is off its row's top";
        }
        for (const auto& s : sections()) {
            const auto children = childrenOf(*page->getControls(), s->getId());
            for (size_t i = 1; i < children.size(); ++i) {
                const float t0 = topOf(children[i - 1]), t1 = topOf(children[i]);
                const bool after = t0 > t1 || (t0 == t1 && leftOf(children[i - 1]) > leftOf(children[i]));
                EXPECT_FALSE(after) << "children of " << s->getId().toStdString() << " out of reading order";
            }
        }
        EXPECT_EQ(page->getFittingDepth(), 0);
    }

    // The page viewer's move of a leaf: empty the stores, move, and on a refusal put the
    // positions and then the rows back.
    bool viewerMove(const std::shared_ptr<IGeneralControl>& c, float x, float y, float h, float w)
    {
        UndoJournal::emptyStores();
        bool raise = true;
        const bool moved = page->moveNonContainer2(c, x, y, h, w, false, true, raise);
        if (!moved) {
            UndoJournal::restoreOldPositioningValues(page->getControls(), UndoJournal::positioningStore());
            UndoJournal::restoreOldLineData(page->getLines(), UndoJournal::rowStore());
        }
        UndoJournal::emptyStores();
        return moved;
    }

    void expectUnchanged(const Snapshot& before, const std::string& step)
    {
        const Snapshot after = snapshot();
        EXPECT_EQ(after, before) << step << "\nbefore:\n"
                                 << describe(before).toStdString() << "after:\n"
                                 << describe(after).toStdString();
    }

    void run(unsigned seed, int steps, bool sectionEdits)
    {
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const auto coordinate = [&](int n) { return static_cast<float>(pick(n * 2)) / 2.0f; };
        root();
        for (float top : {2.0f, 12.0f, 22.0f}) {
            auto s = section(top);
            ASSERT_TRUE(s);
            ControlValues::put(s->getHeight(), 8.0f);
        }
        for (int step = 0; step < steps; ++step) {
            const auto all = leaves();
            const int what = all.empty() ? 0 : pick(13);
            std::string text = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " op ";
            if (what <= 2) {
                const qint32 type = pick(10) == 0 ? INonContainer::TypePicture : INonContainer::TypeLabel;
                text += "create " + std::to_string(type);
                leaf(coordinate(30), coordinate(30), type, 1 + coordinate(3), 1 + coordinate(6));
                UndoJournal::emptyStores();
            } else if (what <= 6) {
                const auto c = all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
                const Snapshot before = snapshot();
                const float x = coordinate(34), y = coordinate(30), h = 1 + coordinate(3), w = 1 + coordinate(8);
                text += "move " + c->getId().toStdString() + " to " + std::to_string(x) + "," + std::to_string(y) +
                        " " + std::to_string(h) + "x" + std::to_string(w);
                if (!viewerMove(c, x, y, h, w))
                    expectUnchanged(before, text);
            } else if (what == 7) {
                const auto c = all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
                text += "font size " + c->getId().toStdString();
                const Snapshot before = snapshot();
                if (!page->fontSizeBeforeChange(c->getId(), pick(3)))
                    expectUnchanged(before, text);
            } else if (what == 9) {
                const auto c = all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
                text += "copy and paste " + c->getId().toStdString();
                auto data = std::make_shared<clsCollectionObjects>();
                if (page->copyControlReferenceV3(c->getId(), data))
                    page->pasteControls(data, coordinate(30), coordinate(30));
                UndoJournal::emptyStores();
            } else if (what == 10 && sections().size() > 1) {
                const auto s = sections();
                const auto c = s[static_cast<size_t>(1 + pick(static_cast<int>(s.size()) - 1))];
                // Shrinking a section below its controls is caught when the template is saved, not here.
                float x = 0, y = coordinate(26), h = heightOf(c) + coordinate(3), w = page->getWidth();
                text +=
                    "move section " + c->getId().toStdString() + " to " + std::to_string(y) + " " + std::to_string(h);
                UndoJournal::emptyStores();
                bool raise = true;
                page->moveContainer(c, x, y, h, w, raise);
                UndoJournal::emptyStores();
            } else if (sectionEdits && what == 12 && step % 4 == 0) {
                const auto s = sections();
                if (s.size() > 1 && pick(2) == 0) {
                    const auto c = s[static_cast<size_t>(1 + pick(static_cast<int>(s.size()) - 1))];
                    text += "delete section " + c->getId().toStdString();
                    EXPECT_TRUE(page->deleteControl(c->getId()));
                } else {
                    const float y = coordinate(30);
                    text += "create section at " + std::to_string(y);
                    try {
                        // A section made less than 1.0 above another overlaps it until the
                        // template is validated; the page viewer's user would move it.
                        if (auto made = page->CreateContainer(0, y, 0, QString())) {
                            for (const auto& other : sections())
                                if (other != made && other->getContainerId() == made->getContainerId() &&
                                    topOf(other) < topOf(made) + heightOf(made) &&
                                    topOf(made) < topOf(other) + heightOf(other)) {
                                    page->deleteControl(made->getId());
                                    break;
                                }
                        }
                    } catch (const RaisedError&) {
                    }
                }
            } else if (what == 11) {
                const auto c = all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
                text += "font colour " + c->getId().toStdString();
                page->fontColorBeforeChange(c->getId(), pick(3));
            } else {
                const auto c = all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
                text += "delete " + c->getId().toStdString();
                EXPECT_TRUE(page->deleteControl(c->getId()));
            }
            // The page after every step, to follow a failing seed.
            if (std::getenv("PAGE_SEQUENCE_TRACE"))
                std::fprintf(stderr, "%s\n%s", text.c_str(), describe(snapshot()).toStdString().c_str());
            checkInvariants(text);
            if (HasFailure())
                return;
        }
    }
};
} // namespace

TEST_F(PageLayoutSequenceTest, RandomEditsKeepTheLayoutSound)
{
    // With the sections fixed, seeds 5, 6 and 23 once found faults; PAGE_SEQUENCE_SEEDS runs more.
    const char* seeds = std::getenv("PAGE_SEQUENCE_SEEDS");
    const unsigned count = seeds ? static_cast<unsigned>(std::atoi(seeds)) : 25;
    for (bool sectionEdits : {false, true})
        for (unsigned seed = 1; seed <= count && !HasFailure(); ++seed) {
            TearDown();
            SetUp();
            run(seed, 200, sectionEdits);
        }
}
