#include "PageTestSupport.h"

#include "TreeChildren.h"
#include "UndoJournal.h"
#include "clsIPage.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsObjectList.h"
#include "clsTree.h"
#include "clsTreeNode.h"


namespace {
class PageRowLayoutTest : public PageTest {
protected:
    bool moveSection(const std::shared_ptr<IGeneralControl>& s, float& x, float& y, float h, float w)
    {
        bool raise = true;
        return page->moveContainer(s, x, y, h, w, raise);
    }
    bool moveLeaf(const std::shared_ptr<IGeneralControl>& c, float x, float y, float h, float w)
    {
        bool raise = true;
        return page->moveNonContainer2(c, x, y, h, w, false, true, raise);
    }
    // Breaks the leaf's text into lines and moves it over that many rows from (x, y).
    bool brokenOver(const std::shared_ptr<IGeneralControl>& c, float x, float y, float lines, float w)
    {
        ControlValues::put(c->getProperty(QStringLiteral("lineBreak")), true);
        const bool moved = moveLeaf(c, x, y, lines, w);
        UndoJournal::emptyStores();
        return moved;
    }
    // The save's check of a section's layout, naming the control it finds out of place.
    ::testing::AssertionResult placedValidly(const std::shared_ptr<IGeneralControl>& s)
    {
        QString name;
        if (page->getIPage()->validateControlsPositioning(s, page->getControls(), true, false, false, name, nullptr)
            == clsIPage::Valid)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name.toStdString();
    }
    // The page viewer's side of a failed move: put everything back from the stores.
    void rollBack()
    {
        UndoJournal::restoreOldPositioningValues(page->getControls(), UndoJournal::positioningStore());
        UndoJournal::restoreOldLineData(page->getLines(), UndoJournal::rowStore());
        UndoJournal::emptyStores();
    }
    // Counts the page's controlsChanged events from now on.
    int& countChanges()
    {
        QObject::connect(page.get(), &clsTemplatePage::controlsChanged, [this] { ++changes; });
        return changes;
    }
    int changes = 0;

    std::shared_ptr<clsLine> rowOf(const std::shared_ptr<IGeneralControl>& c)
    {
        return page->getLines()->findLineWhichOwnsControl(c);
    }
};
}

TEST_F(PageRowLayoutTest, PageCanOnlyGrowOnceItHoldsSections)
{
    auto r = root();
    float x = 3, y = 3;
    EXPECT_TRUE(moveSection(r, x, y, 20, 30)) << "an empty page may shrink";
    EXPECT_FLOAT_EQ(page->getWidth(), 30);
    auto s = section(2);
    x = 3, y = 3;
    EXPECT_FALSE(moveSection(r, x, y, 10, 30));
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(heightOf(r), 20);
    int& changed = countChanges();
    EXPECT_TRUE(moveSection(r, x, y, 40, 50));
    EXPECT_EQ(changed, 1);
    EXPECT_FLOAT_EQ(page->getHeight(), 40);
    EXPECT_FLOAT_EQ(widthOf(s), 50);
    x = 0, y = 0;
    EXPECT_FALSE(moveSection(r, x, y, 0, 50));
}

TEST_F(PageRowLayoutTest, SectionsStayAtLeftZeroAndAsWideAsTheirParent)
{
    root();
    auto s = section(2);
    ControlValues::put(s->getHeight(), 4.0f);
    float x = 1, y = 5;
    EXPECT_FALSE(moveSection(s, x, y, 4, 40));
    x = 0;
    EXPECT_FALSE(moveSection(s, x, y, 4, 39));
    EXPECT_FLOAT_EQ(topOf(s), 2);
    EXPECT_TRUE(moveSection(s, x, y, 4, 40));
    EXPECT_FLOAT_EQ(topOf(s), 5);
}

TEST_F(PageRowLayoutTest, MovingASectionReBasesTheRowsOfItsControls)
{
    root();
    auto s = section(2);
    ControlValues::put(s->getHeight(), 4.0f);
    auto l = leaf(0, 3);
    ASSERT_TRUE(l);
    EXPECT_FLOAT_EQ(rowOf(l)->getLinePosTop(), 3);
    float x = 0, y = 10;
    ASSERT_TRUE(moveSection(s, x, y, 4, 40));
    EXPECT_FLOAT_EQ(rowOf(l)->getLinePosTop(), 11);
}

TEST_F(PageRowLayoutTest, AControlAloneOnANewRowSetsItsHeightAndAJoinerIsAligned)
{
    root();
    auto s = section(2);
    auto a = leaf(0, 3);
    auto b = leaf(10, 8);
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(heightOf(a), 1) << "a label without line break is one X high";
    EXPECT_FLOAT_EQ(rowOf(a)->getLineHeight(), 1);
    EXPECT_TRUE(moveLeaf(b, 10, 3.5f, 1, 3));
    EXPECT_EQ(rowOf(b), rowOf(a)) << "3.5 lies on the row at 3";
    EXPECT_FLOAT_EQ(topOf(b), 1) << "aligned to the row's top";
    EXPECT_EQ(page->getLines()->getCount(), 1);
    (void)s;
}

TEST_F(PageRowLayoutTest, MoveIntoAnotherSectionThatFailsGoesBack)
{
    root();
    auto upper = section(2);
    ControlValues::put(upper->getHeight(), 4.0f);
    auto lower = section(10);
    auto l = leaf(0, 3);
    ASSERT_TRUE(l);
    UndoJournal::emptyStores();
    EXPECT_FALSE(moveLeaf(l, 38, 12, 1, 5)) << "sticks out on the right";
    EXPECT_EQ(l->getContainerId(), upper->getId());
    EXPECT_EQ(page->getControls()->item(l->getId())->getParentKey(), upper->getId());
    rollBack();
    EXPECT_FLOAT_EQ(rowOf(l)->getLinePosTop(), 3);
    EXPECT_TRUE(moveLeaf(l, 0, 12, 1, 5));
    EXPECT_EQ(l->getContainerId(), lower->getId());
}

TEST_F(PageRowLayoutTest, AFailedMoveIntoAnotherSectionKeepsTheReadingOrderAndTheRows)
{
    root();
    auto upper = section(2);
    ControlValues::put(upper->getHeight(), 4.0f);
    section(10);
    auto a = leaf(0, 2);
    auto l = leaf(0, 3);
    auto b = leaf(0, 4);
    ASSERT_TRUE(a && l && b);
    const auto order = [&] { return childIdsOf(*page->getControls(), upper->getId()); };
    const QStringList before = order();
    ASSERT_EQ(before, (QStringList{a->getId(), l->getId(), b->getId()}));
    const qint32 rows = page->getLines()->getCount();
    UndoJournal::emptyStores();
    EXPECT_FALSE(moveLeaf(l, 38, 12, 1, 5)) << "sticks out on the right";
    EXPECT_EQ(order(), before) << "back in its old place among its siblings";
    rollBack();
    EXPECT_EQ(order(), before);
    EXPECT_EQ(page->getLines()->getCount(), rows);
    for (const auto& c : {a, l, b}) {
        ASSERT_TRUE(rowOf(c));
        EXPECT_FLOAT_EQ(rowOf(c)->getLinePosTop(), topOf(c) + 2);
    }
    EXPECT_FLOAT_EQ(rowOf(l)->getLinePosTop(), 3);
}

TEST_F(PageRowLayoutTest, ZeroSizesAreRefusedAtOnce)
{
    root();
    section(2);
    auto l = leaf(0, 3);
    EXPECT_FALSE(moveLeaf(l, 0, 3, 0, 3));
    EXPECT_FALSE(moveLeaf(l, 0, 3, 1, 0));
    EXPECT_EQ(page->getFittingDepth(), 0);
}

TEST_F(PageRowLayoutTest, HeightFollowsTheRowsCharacterCell)
{
    root();
    section(20);
    section(10);
    section(0);
    struct Case {
        qint32 type;
        float height, fitted;
    } cases[] = {
        {INonContainer::TypeLabel, 3, 1},
        {INonContainer::TypePicture, 3, 3},
        {INonContainer::TypePicture, 0.5f, 1},
    };
    float top = 1;
    for (const Case& c : cases) {
        auto l = leaf(0, top, c.type, c.height, 3);
        ASSERT_TRUE(l);
        EXPECT_FLOAT_EQ(heightOf(l), c.fitted) << c.type << " " << c.height;
        top += 10;
    }
}

TEST_F(PageRowLayoutTest, LineBreakHeightIsAWholeNumberOfBigCells)
{
    root();
    section(2);
    auto l = leaf(0, 3, INonContainer::TypeLabel, 1, 3);
    ControlValues::put(ControlValues::leaf(l)->getLineBreak(), true);
    ASSERT_TRUE(page->fontSizeBeforeChange(l->getId(), 2));
    EXPECT_FLOAT_EQ(heightOf(l), 2);
    EXPECT_TRUE(moveLeaf(l, 0, 3, 5, 4));
    EXPECT_FLOAT_EQ(heightOf(l), 4);
}

TEST_F(PageRowLayoutTest, NewRowFontRefitsEveryControlOfTheRow)
{
    root();
    section(2);
    auto a = leaf(0, 3);
    auto b = leaf(5, 3);
    auto c = leaf(10, 3);
    ASSERT_TRUE(a && b && c);
    int& changed = countChanges();
    EXPECT_TRUE(page->fontSizeBeforeChange(a->getId(), 2));
    EXPECT_EQ(changed, 4);
    for (const auto& control : {a, b, c}) {
        EXPECT_EQ(control->getFontSize()->getValue().toLong(), 2);
        EXPECT_FLOAT_EQ(heightOf(control), 2);
    }
    EXPECT_FLOAT_EQ(rowOf(a)->getLineHeight(), 2);
    EXPECT_EQ(page->getFittingDepth(), 0);
    changed = 0;
    EXPECT_TRUE(page->fontSizeBeforeChange(a->getId(), 2)) << "the current size";
    EXPECT_EQ(changed, 0);
}

TEST_F(PageRowLayoutTest, FailedFontChangeIsRolledBack)
{
    root();
    auto s = section(2);
    ControlValues::put(s->getHeight(), 1.0f);
    auto a = leaf(0, 2);
    auto b = leaf(5, 2);
    ASSERT_TRUE(a && b);
    // The section cannot grow, so a 2-high row at its bottom does not fit.
    EXPECT_FALSE(page->fontSizeBeforeChange(a->getId(), 2));
    for (const auto& control : {a, b}) {
        EXPECT_EQ(control->getFontSize()->getValue().toLong(), 0);
        EXPECT_FLOAT_EQ(heightOf(control), 1);
    }
    EXPECT_EQ(rowOf(a)->getFontSize(), 0);
    EXPECT_FLOAT_EQ(rowOf(a)->getLineHeight(), 1);
    EXPECT_EQ(page->getFittingDepth(), 0);
}

TEST_F(PageRowLayoutTest, AFontChangeDoesNotLetRowMatesGrowIntoEachOther)
{
    root();
    auto s = section(2);
    // Side by side at columns 0 and 3, two-wide cells make them 0 to 3 and 2 to 5.
    auto a = leaf(0, 3);
    auto b = leaf(3, 3);
    auto c = leaf(20, 3);
    ASSERT_TRUE(a && b && c);
    ASSERT_TRUE(placedValidly(s));
    EXPECT_FALSE(page->fontSizeBeforeChange(c->getId(), 2));
    EXPECT_EQ(rowOf(c)->getFontSize(), 0);
    EXPECT_FLOAT_EQ(rowOf(c)->getLineHeight(), 1);
    for (const auto& control : {a, b, c}) {
        EXPECT_EQ(control->getFontSize()->getValue().toLong(), 0);
        EXPECT_FLOAT_EQ(widthOf(control), 3);
        EXPECT_FLOAT_EQ(heightOf(control), 1);
    }
    EXPECT_FLOAT_EQ(leftOf(b), 3);
    EXPECT_TRUE(placedValidly(s));
    EXPECT_EQ(page->getFittingDepth(), 0);
    // One column apart they only touch: the change is taken.
    UndoJournal::emptyStores();
    ASSERT_TRUE(moveLeaf(b, 4, 3, 1, 3));
    UndoJournal::emptyStores();
    EXPECT_TRUE(page->fontSizeBeforeChange(c->getId(), 2));
    EXPECT_TRUE(placedValidly(s));
}

TEST_F(PageRowLayoutTest, FontColourGoesToTheWholeRow)
{
    root();
    section(2);
    auto a = leaf(0, 3);
    auto b = leaf(5, 3);
    EXPECT_TRUE(page->fontColorBeforeChange(a->getId(), 255));
    EXPECT_EQ(b->getFontColor()->getValue().toLong(), 255);
    EXPECT_EQ(rowOf(a)->getFontColor(), 255);
}

TEST_F(PageRowLayoutTest, AGrownRowPushesTheRowsBelowIntoTheFreeSpace)
{
    root();
    auto s = section(0.0f);
    ASSERT_TRUE(s);
    float x = 0, y = 0;
    ASSERT_TRUE(moveSection(s, x, y, 7, 40));
    auto grown = leaf(0, 0);
    auto a = leaf(0, 1);
    auto b = leaf(0, 4);
    auto c = leaf(0, 5);
    ASSERT_TRUE(grown && a && b && c);
    auto row = rowOf(grown);
    row->setLineHeight(3);
    UndoJournal::emptyStores();
    EXPECT_TRUE(page->updateLinesBelow2(row, 0));
    EXPECT_FLOAT_EQ(rowOf(a)->getLinePosTop(), 3);
    EXPECT_FLOAT_EQ(rowOf(b)->getLinePosTop(), 5);
    EXPECT_FLOAT_EQ(rowOf(c)->getLinePosTop(), 6);
    EXPECT_FLOAT_EQ(topOf(c), 6);
    // Stacked without room left, a further push fails.
    row->setLineHeight(5);
    EXPECT_FALSE(page->updateLinesBelow2(row, 0));
}

TEST_F(PageRowLayoutTest, AGrownRowDoesNotPushAMultiLineControlOutOfItsSection)
{
    root();
    auto s = section(0.0f);
    float x = 0, y = 0;
    ASSERT_TRUE(moveSection(s, x, y, 5, 40));
    auto grown = leaf(0, 0);
    // Four lines from top 1: its bottom is the section's.
    auto tall = leaf(10, 1, 1, 1, 3);
    ASSERT_TRUE(grown && tall);
    ASSERT_TRUE(brokenOver(tall, 10, 1, 4, 3));
    ASSERT_FLOAT_EQ(heightOf(tall), 4);

    // A big font makes the first row 2 high and would push the label one below the bottom.
    EXPECT_FALSE(page->fontSizeBeforeChange(grown->getId(), 1));
    EXPECT_FLOAT_EQ(topOf(tall), 1);
    EXPECT_FLOAT_EQ(rowOf(tall)->getLinePosTop(), 1);
    EXPECT_EQ(rowOf(grown)->getFontSize(), 0);
    EXPECT_FLOAT_EQ(heightOf(s), 5);
    EXPECT_TRUE(placedValidly(s));
}

TEST_F(PageRowLayoutTest, AMultiLineControlIsNotMovedOverAControlOfAnotherRow)
{
    root();
    auto s = section(2);
    auto below = leaf(10, 6);
    auto tall = leaf(0, 2);
    ASSERT_TRUE(s && below && tall);
    ASSERT_TRUE(brokenOver(tall, 0, 2, 3, 3));
    ASSERT_FLOAT_EQ(heightOf(tall), 3);

    // Three lines from page top 4 at the left of the label below would cover it.
    EXPECT_FALSE(moveLeaf(tall, 10, 4, 3, 3));
    rollBack();
    EXPECT_FLOAT_EQ(leftOf(tall), 0);
    EXPECT_FLOAT_EQ(topOf(tall), 0);
    EXPECT_TRUE(placedValidly(s));
    // Beside it, or ending above it, the move is taken.
    EXPECT_TRUE(moveLeaf(tall, 14, 4, 3, 3));
    UndoJournal::emptyStores();
    EXPECT_TRUE(moveLeaf(tall, 10, 3, 3, 3));
    UndoJournal::emptyStores();
    EXPECT_TRUE(placedValidly(s));
}

TEST_F(PageRowLayoutTest, AControlIsNotMovedOverAControlOfItsOwnRow)
{
    root();
    auto s = section(2);
    // On the row at page top 3, the mate covers columns 10 to 12.
    auto moved = leaf(0, 3);
    auto mate = leaf(10, 3);
    ASSERT_TRUE(moved && mate);
    ASSERT_EQ(rowOf(moved), rowOf(mate));
    UndoJournal::emptyStores();
    // From a row below onto it: back on its own row afterwards.
    ASSERT_TRUE(moveLeaf(moved, 0, 7, 1, 3));
    UndoJournal::emptyStores();
    EXPECT_FALSE(moveLeaf(moved, 11, 3, 1, 3));
    rollBack();
    EXPECT_FLOAT_EQ(topOf(moved), 5);
    EXPECT_FLOAT_EQ(rowOf(moved)->getLinePosTop(), 7);
    EXPECT_EQ(rowOf(mate)->getCount(), 1);
    EXPECT_TRUE(placedValidly(s));
    ASSERT_TRUE(moveLeaf(moved, 0, 3, 1, 3));
    UndoJournal::emptyStores();
    struct Case {
        float x, width;
        bool taken;
    } cases[] = {
        {9, 3, false},  // dragged along the row onto it
        {0, 11, false}, // widened into it
        {7, 3, true},   // touching its left edge
        {13, 3, true},  // touching its right edge
    };
    for (const Case& c : cases) {
        const float wasLeft = leftOf(moved);
        EXPECT_EQ(moveLeaf(moved, c.x, 3, 1, c.width), c.taken) << c.x << " " << c.width;
        if (!c.taken) {
            rollBack();
            EXPECT_FLOAT_EQ(leftOf(moved), wasLeft) << c.x;
            EXPECT_FLOAT_EQ(widthOf(moved), 3) << c.x;
        }
        UndoJournal::emptyStores();
        EXPECT_EQ(rowOf(moved), rowOf(mate)) << c.x;
        EXPECT_TRUE(placedValidly(s)) << c.x;
    }
    // Side by side from column 13, the two grow into each other when a big font snaps them
    // to two-wide cells (10 to 13 and 12 to 15): the change is refused and rolled back.
    EXPECT_FALSE(page->fontSizeBeforeChange(mate->getId(), 2));
    EXPECT_EQ(rowOf(mate)->getFontSize(), 0);
    EXPECT_FLOAT_EQ(leftOf(moved), 13);
    EXPECT_FLOAT_EQ(widthOf(moved), 3);
    EXPECT_EQ(moved->getFontSize()->getValue().toLong(), 0);
    EXPECT_TRUE(placedValidly(s));
    EXPECT_EQ(page->getFittingDepth(), 0);
}

TEST_F(PageRowLayoutTest, RowsClosedUpForAPushDoNotSlideUnderAMultiLineControl)
{
    root();
    auto s = section(0.0f);
    float x = 0, y = 0;
    ASSERT_TRUE(moveSection(s, x, y, 8, 40));
    auto grown = leaf(20, 0);
    auto tall = leaf(0, 1);
    ASSERT_TRUE(grown && tall);
    ASSERT_TRUE(brokenOver(tall, 0, 1, 3, 3));
    // Just below the tall label, then three rows stacked down to the section's bottom.
    auto under = leaf(0, 4);
    ASSERT_TRUE(under && leaf(10, 5) && leaf(10, 6) && leaf(10, 7));
    UndoJournal::emptyStores();
    ASSERT_TRUE(placedValidly(s));

    // A 2-high first row pushes everything one down. The rows see room for it in the gap
    // between the tall label's row and the one below, which the label itself fills: closed
    // up, that row would slide under the label. There is no room, and nothing moves.
    EXPECT_FALSE(page->fontSizeBeforeChange(grown->getId(), 1));
    EXPECT_FLOAT_EQ(topOf(tall), 1);
    EXPECT_FLOAT_EQ(topOf(under), 4);
    EXPECT_FLOAT_EQ(rowOf(under)->getLinePosTop(), 4);
    EXPECT_EQ(rowOf(grown)->getFontSize(), 0);
    EXPECT_TRUE(placedValidly(s));
}

TEST_F(PageRowLayoutTest, AControlInCentimetresKeepsItsColumnAndWidthWhenRefitted)
{
    // A character cell of a page in centimetres: 120 by 240 twips.
    struct Centimetres : FixedCellMeasurer {
        void requestingTextDimensions(const std::shared_ptr<clsEventTemplate>& voEvent) override
        {
            const float w = 120.0f / 567.0f, h = 240.0f / 567.0f;
            voEvent->setX(w * static_cast<float>(voEvent->getText().size()));
            voEvent->setY(h);
            voEvent->setCharacterWidth(w);
            voEvent->setCharacterHeight(h);
        }
    };
    static Centimetres centimetres;
    page->addListenerTemplate(&centimetres);
    ASSERT_TRUE(page->setUnit(7));
    const float cell = 120.0f / 567.0f;
    root();
    ASSERT_TRUE(section(2));
    auto label = leaf(cell * 3, 3, 1, 1, cell * 6);
    ASSERT_TRUE(label);
    EXPECT_FLOAT_EQ(leftOf(label), cell * 3);
    EXPECT_FLOAT_EQ(widthOf(label), cell * 6);
    for (int again = 0; again < 3; ++again) {
        ASSERT_TRUE(moveLeaf(label, leftOf(label), 3, heightOf(label), widthOf(label)));
        UndoJournal::emptyStores();
    }
    EXPECT_FLOAT_EQ(leftOf(label), cell * 3);
    EXPECT_FLOAT_EQ(widthOf(label), cell * 6);
}

TEST_F(PageRowLayoutTest, RowsThatTouchAreNotPushed)
{
    root();
    section(0.0f);
    auto grown = leaf(0, 0);
    auto below = leaf(0, 3);
    auto row = rowOf(grown);
    row->setLineHeight(3);
    EXPECT_TRUE(page->updateLinesBelow2(row, 0));
    EXPECT_FLOAT_EQ(rowOf(below)->getLinePosTop(), 3);
}

TEST_F(PageTest, FindContainerAnswersTheDeepestSectionWithAHalfOpenBottom)
{
    float x = 1, y = 1;
    EXPECT_EQ(page->findContainerForPosition(x, y), nullptr);
    auto r = root();
    auto outer = section(3);
    auto inner = page->CreateContainer(0, 5, 0, QString());
    ASSERT_TRUE(r && outer && inner);
    EXPECT_EQ(inner->getContainerId(), outer->getId());
    x = 4;
    y = 6;
    auto found = std::dynamic_pointer_cast<IGeneralControl>(page->findContainerForPosition(x, y));
    EXPECT_EQ(found, inner);
    EXPECT_FLOAT_EQ(y, 1);
    EXPECT_FLOAT_EQ(x, 4);
    // The outer section reaches from 3 to the page bottom; its bottom edge is the page's.
    x = 0;
    y = 30;
    EXPECT_EQ(page->findContainerForPosition(x, y), nullptr);
}

TEST_F(PageTest, AbsolutePositionAddsEverySectionAbove)
{
    root();
    auto a = section(3);
    auto b = page->CreateContainer(0, 8, 0, QString());
    ASSERT_EQ(topOf(b), 5);
    auto c = leaf(0, 9);
    ASSERT_TRUE(c);
    float x = leftOf(c), y = topOf(c);
    EXPECT_FLOAT_EQ(y, 1);
    page->calculateAbsolutePosition(c, x, y);
    EXPECT_FLOAT_EQ(y, 9);
    (void)a;
}

TEST_F(PageTest, LeafPlacementRules)
{
    root();
    auto loop = section(2, 1);
    ASSERT_TRUE(loop);
    ControlValues::put(loop->getHeight(), 10.0f);
    auto row = page->CreateContainer(0, 3, 2, QString());
    ASSERT_TRUE(row);
    auto staticSection = section(20);
    ASSERT_TRUE(staticSection);
    struct Case {
        float top;
        qint32 type;
        bool placed;
    } cases[] = {
        {3.5f, INonContainer::TypeLabel, true},
        {3.5f, INonContainer::TypeAggregationDataTextBox, false},
        {20.5f, INonContainer::TypeAggregationDataTextBox, true},
    };
    for (const Case& c : cases) {
        float x = 0, y = c.top;
        std::shared_ptr<IGeneralControl> parent;
        EXPECT_EQ(page->mayThisNonContainerBePlacedAt(x, y, c.type, parent, QString()), c.placed) << c.top << " " << c.type;
    }
    // The loop section's own band below its row takes no leaf control.
    float x = 0, y = 2.5f;
    std::shared_ptr<IGeneralControl> parent;
    EXPECT_FALSE(page->mayThisNonContainerBePlacedAt(x, y, INonContainer::TypeLabel, parent, QString()));
}

TEST_F(PageTest, APictureStandsAlone)
{
    root();
    auto s = section(2);
    auto picture = leaf(0, 3, INonContainer::TypePicture, 1, 3);
    ASSERT_TRUE(picture);
    float x = 0, y = 3;
    std::shared_ptr<IGeneralControl> parent;
    EXPECT_TRUE(page->mayThisNonContainerBePlacedAt(x, y, INonContainer::TypePicture, parent, picture->getId()));
    x = 0, y = 3;
    EXPECT_FALSE(page->mayThisNonContainerBePlacedAt(x, y, INonContainer::TypePicture, parent, QString()));
    EXPECT_FALSE(leaf(5, 3, INonContainer::TypePicture));
    EXPECT_FALSE(leaf(5, 3, INonContainer::TypeLabel));
    (void)s;
}

TEST_F(PageTest, ChildrenAreKeptInReadingOrder)
{
    root();
    auto s = section(2);
    auto c = leaf(10, 7);
    auto a = leaf(7, 2);
    auto b = leaf(3, 2);
    ASSERT_TRUE(a && b && c);
    auto tree = page->getControls();
    auto node = tree->item(s->getId());
    QStringList order;
    for (QString key = node->getFirstChildKey(); !key.isEmpty(); key = tree->item(key)->getNextSiblingKey())
        order << key;
    EXPECT_EQ(order, (QStringList{b->getId(), a->getId(), c->getId()}));
    EXPECT_EQ(node->getLastChildKey(), c->getId());
    EXPECT_EQ(tree->item(c->getId())->getNextSiblingKey(), QString());
}

TEST_F(PageTest, OrderControlsSortsEveryNodeByTopThenLeft)
{
    auto r = root();
    auto s = section(2);
    auto tree = page->getControls();
    auto make = [&](float left, float top) {
        auto c = leaf(0, 3);
        ControlValues::put(c->getPosLeft(), left);
        ControlValues::put(c->getPosTop(), top);
        return c->getId();
    };
    const QString first = make(0, 5);
    const QString second = make(7, 2);
    const QString third = make(3, 2);
    page->orderControls();
    auto node = tree->item(s->getId());
    QStringList order;
    for (QString key = node->getFirstChildKey(); !key.isEmpty(); key = tree->item(key)->getNextSiblingKey())
        order << key;
    EXPECT_EQ(order, (QStringList{third, second, first}));
    (void)r;
}

TEST_F(PageRowLayoutTest, SectionsPushedDownByAMoveTakeTheirRowsAlong)
{
    root();
    auto upper = section(2);
    ControlValues::put(upper->getHeight(), 8.0f);
    auto lower = section(12);
    ControlValues::put(lower->getHeight(), 8.0f);
    auto l = leaf(0, 13);
    ASSERT_TRUE(l);
    float x = 0, y = 2;
    ASSERT_TRUE(moveSection(upper, x, y, 12, 40));
    ASSERT_FLOAT_EQ(topOf(lower), 14) << "pushed below the grown section";
    EXPECT_FLOAT_EQ(rowOf(l)->getLinePosTop(), 15);
}

TEST_F(PageRowLayoutTest, SectionsPushedDownByAGrowingControlTakeTheirRowsAlong)
{
    root();
    auto upper = section(2);
    ControlValues::put(upper->getHeight(), 8.0f);
    ControlValues::put(upper->getMayGrowVertically(), true);
    auto lower = section(12);
    ControlValues::put(lower->getHeight(), 8.0f);
    auto picture = leaf(0, 3, INonContainer::TypePicture, 2, 3);
    auto l = leaf(0, 13);
    ASSERT_TRUE(picture && l);
    ASSERT_TRUE(moveLeaf(picture, 0, 9, 4, 3));
    ASSERT_FLOAT_EQ(topOf(lower), 13) << "pushed below the grown section";
    EXPECT_FLOAT_EQ(rowOf(l)->getLinePosTop(), 14);
    EXPECT_FLOAT_EQ(rowOf(picture)->getLinePosTop(), 9);
}

// A label at the bottom of the upper section reaches into the lower one, and its row is
// newer than the row of a label at the lower section's top.
class OverlappingRowsTest : public PageRowLayoutTest {
protected:
    void SetUp() override
    {
        PageRowLayoutTest::SetUp();
        root();
        auto upper = section(2);
        ControlValues::put(upper->getHeight(), 8.0f);
        lower = section(10);
        ControlValues::put(lower->getHeight(), 8.0f);
        q = leaf(10, 10);
        p = leaf(0, 9.5f);
        ASSERT_TRUE(p && q);
        ASSERT_NE(rowOf(p), rowOf(q));
        UndoJournal::emptyStores();
    }
    qint32 rowsHolding(const std::shared_ptr<IGeneralControl>& c)
    {
        qint32 n = 0;
        for (qint32 i = 1; i <= page->getLines()->getCount(); ++i)
            n += page->getLines()->item(i)->getItemWithKey(c->getId()) ? 1 : 0;
        return n;
    }
    std::shared_ptr<IGeneralControl> lower, p, q;
};

TEST_F(OverlappingRowsTest, AControlJoiningAnOverlappingRowLeavesItsOwn)
{
    const auto own = rowOf(q);
    float x = 10, y = 0, sectionTop = 0;
    const auto row = page->updateLinesInformation2(q, x, y, sectionTop);
    EXPECT_EQ(row, rowOf(p));
    EXPECT_EQ(rowsHolding(q), 1);
    rollBack();
    EXPECT_EQ(rowOf(q), own);
    EXPECT_EQ(rowsHolding(q), 1);
}

TEST_F(OverlappingRowsTest, AControlIsNotAlignedAboveItsSection)
{
    const qint32 rows = page->getLines()->getCount();
    const qint32 controls = page->getControls()->getCount();
    EXPECT_FALSE(leaf(20, 10)) << "the row at 9.5 starts in the upper section";
    EXPECT_EQ(page->getLines()->getCount(), rows);
    EXPECT_EQ(page->getControls()->getCount(), controls);
    EXPECT_FALSE(page->fontSizeBeforeChange(q->getId(), 2)) << "its row would start above the lower section";
    EXPECT_FLOAT_EQ(topOf(q), 0);
    EXPECT_EQ(rowsHolding(q), 1);
    EXPECT_FLOAT_EQ(rowOf(q)->getLinePosTop(), 10);
    EXPECT_EQ(rowOf(q)->getFontSize(), 0);
}

namespace {
// Notes how every request arrives and keeps the first text request it is given.
class RecordingMeasurer : public FixedCellMeasurer {
public:
    struct Arrival {
        qint32 type;
        bool satisfied;
        bool roundValues;
        float characterWidth;
        float characterHeight;
        bool hasSource;
    };
    void makeValueRelativeToPage(const std::shared_ptr<clsEventTemplate>& voEvent) override
    {
        note(*voEvent);
        FixedCellMeasurer::makeValueRelativeToPage(voEvent);
    }
    void requestingTextDimensions(const std::shared_ptr<clsEventTemplate>& voEvent) override
    {
        note(*voEvent);
        FixedCellMeasurer::requestingTextDimensions(voEvent);
        voEvent->setRoundValues(0.0);
        if (!kept)
            kept = voEvent;
    }
    void note(clsEventTemplate& voEvent)
    {
        arrivals.push_back({voEvent.getEventType(), voEvent.getRequestWasSatisfied(), voEvent.getRoundValues(),
                            voEvent.getCharacterWidth(), voEvent.getCharacterHeight(), voEvent.getSource() != nullptr});
    }
    std::vector<Arrival> arrivals;
    std::shared_ptr<clsEventTemplate> kept;
};
} // namespace

TEST_F(PageTest, EveryRequestArrivesFreshAndOneTheListenerKeptStaysAsItLeft)
{
    RecordingMeasurer measurer;
    page->addListenerTemplate(&measurer);
    root();
    section(2);
    auto first = leaf(0, 3);
    ASSERT_TRUE(first);
    auto kept = measurer.kept;
    ASSERT_TRUE(kept);
    const QString keptText = kept->getText();
    ASSERT_TRUE(leaf(4, 3));
    ASSERT_TRUE(leaf(0, 6, 1, 1, 5));
    ASSERT_GE(measurer.arrivals.size(), 6u);
    for (const auto& arrival : measurer.arrivals) {
        EXPECT_FALSE(arrival.satisfied);
        EXPECT_TRUE(arrival.roundValues);
        EXPECT_EQ(arrival.characterWidth, 0.0f);
        EXPECT_EQ(arrival.characterHeight, 0.0f);
        EXPECT_TRUE(arrival.hasSource);
    }
    EXPECT_EQ(measurer.kept, kept);
    EXPECT_EQ(kept->getText(), keptText);
    EXPECT_EQ(kept->getControl(), first);
    EXPECT_TRUE(kept->getRequestWasSatisfied());
    EXPECT_EQ(kept->getCharacterWidth(), 1.0f);
    EXPECT_FALSE(kept->getRoundValues());
}

TEST_F(PageTest, AbsolutePositionFollowsASectionMadeInPlaceOfADeletedOne)
{
    root();
    auto a = section(3);
    auto c = leaf(0, 4);
    ASSERT_TRUE(c);
    float x = leftOf(c), y = topOf(c);
    page->calculateAbsolutePosition(c, x, y);
    ASSERT_FLOAT_EQ(y, 4);
    ASSERT_TRUE(page->deleteControl(a->getId()));
    a.reset();
    auto b = section(5);
    auto d = leaf(0, 6);
    ASSERT_TRUE(d);
    x = leftOf(d), y = topOf(d);
    page->calculateAbsolutePosition(d, x, y);
    EXPECT_FLOAT_EQ(y, 6);
    ControlValues::put(b->getPosTop(), 7.0f);
    x = leftOf(d), y = topOf(d);
    page->calculateAbsolutePosition(d, x, y);
    EXPECT_FLOAT_EQ(y, 8);
}

TEST_F(PageTest, AbsolutePositionFollowsEveryAncestorThatMoves)
{
    // The places read of a control's ancestors are kept for its siblings: each change of an
    // ancestor's place must show in the next answer, at every depth.
    auto top = root();
    auto outer = section(3);
    auto c = leaf(0, 4);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->getContainerId(), outer->getId());
    ASSERT_EQ(outer->getContainerId(), top->getId());
    // The sum the layout must answer, read afresh up the tree.
    auto expected = [&] {
        float x = leftOf(c), y = topOf(c);
        for (auto p = c; !p->getContainerId().isEmpty();) {
            p = ControlValues::control(page->getControls()->item(p->getContainerId())->getData());
            x += leftOf(p);
            y += topOf(p);
        }
        return std::pair{x, y};
    };
    auto answered = [&] {
        float x = leftOf(c), y = topOf(c);
        page->calculateAbsolutePosition(c, x, y);
        return std::pair{x, y};
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"nothing moves", [] {}},
        {"the section moves down", [&] { ControlValues::put(outer->getPosTop(), topOf(outer) + 2); }},
        {"the section moves right", [&] { ControlValues::put(outer->getPosLeft(), leftOf(outer) + 1); }},
        {"the root moves", [&] { ControlValues::put(top->getPosTop(), topOf(top) + 5); }},
        {"the control moves", [&] { ControlValues::put(c->getPosTop(), topOf(c) + 1); }},
    };
    auto before = answered();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const auto now = answered();
        EXPECT_EQ(now, expected());
        EXPECT_EQ(now == before, std::string(step.what) == "nothing moves");
        before = now;
    }
}
