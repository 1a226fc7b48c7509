#include "PageTestSupport.h"

#include "TreeChildren.h"
#include "UndoJournal.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsObjectList.h"
#include "clsTree.h"
#include "clsTreeNode.h"


namespace {
class LayoutTest : public PageTest {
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

TEST_F(LayoutTest, PageCanOnlyGrowOnceItHoldsSections)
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

TEST_F(LayoutTest, SectionsStayAtLeftZeroAndAsWideAsTheirParent)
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

TEST_F(LayoutTest, MovingASectionReBasesTheRowsOfItsControls)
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

TEST_F(LayoutTest, AControlAloneOnANewRowSetsItsHeightAndAJoinerIsAligned)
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

TEST_F(LayoutTest, MoveIntoAnotherSectionThatFailsGoesBack)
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

TEST_F(LayoutTest, AFailedMoveIntoAnotherSectionKeepsTheReadingOrderAndTheRows)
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

TEST_F(LayoutTest, ZeroSizesAreRefusedAtOnce)
{
    root();
    section(2);
    auto l = leaf(0, 3);
    EXPECT_FALSE(moveLeaf(l, 0, 3, 0, 3));
    EXPECT_FALSE(moveLeaf(l, 0, 3, 1, 0));
    EXPECT_EQ(page->getFittingDepth(), 0);
}

TEST_F(LayoutTest, HeightFollowsTheRowsCharacterCell)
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

TEST_F(LayoutTest, LineBreakHeightIsAWholeNumberOfBigCells)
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

TEST_F(LayoutTest, NewRowFontRefitsEveryControlOfTheRow)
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

TEST_F(LayoutTest, FailedFontChangeIsRolledBack)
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

TEST_F(LayoutTest, FontColourGoesToTheWholeRow)
{
    root();
    section(2);
    auto a = leaf(0, 3);
    auto b = leaf(5, 3);
    EXPECT_TRUE(page->fontColorBeforeChange(a->getId(), 255));
    EXPECT_EQ(b->getFontColor()->getValue().toLong(), 255);
    EXPECT_EQ(rowOf(a)->getFontColor(), 255);
}

TEST_F(LayoutTest, AGrownRowPushesTheRowsBelowIntoTheFreeSpace)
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

TEST_F(LayoutTest, RowsThatTouchAreNotPushed)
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
