#include "PageTestSupport.h"

#include "AcceptingExpressionServices.h"

#include "IContainer.h"
#include "TreeChildren.h"
#include "UndoJournal.h"
#include "clsCollectionObjects.h"
#include "clsDataFields.h"
#include "clsExpression.h"
#include "clsExpressions.h"
#include "clsLine.h"
#include "clsLines.h"
#include "clsObjectList.h"
#include "clsStringList.h"
#include "clsTree.h"
#include "clsTreeNode.h"

namespace {
class PageScenarioTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        page->setExpressionServices(std::make_shared<AcceptingServices>());
    }
    std::shared_ptr<clsLine> rowOf(const std::shared_ptr<IGeneralControl>& c)
    {
        return page->getLines()->findLineWhichOwnsControl(c);
    }
    bool inTree(const std::shared_ptr<IGeneralControl>& c) { return page->getControls()->item(c->getId()) != nullptr; }
    // Two rows of height 2 at the tops 2 and 4 of the loop section made at 2.
    std::pair<std::shared_ptr<IGeneralControl>, std::shared_ptr<IGeneralControl>> twoLoopRows()
    {
        auto rowAt = [&](float top) {
            auto row = page->CreateContainer(0, top, 2, QString());
            if (row)
                ControlValues::put(row->getHeight(), 2.0f);
            return row;
        };
        auto first = rowAt(2);
        return {first, rowAt(4)};
    }
    // The row grown in place to a height of 3.
    bool growToThree(const std::shared_ptr<IGeneralControl>& row)
    {
        float x = 0, y = 0, h = 3, w = 40;
        bool raise = false;
        UndoJournal::emptyStores();
        return page->moveContainer(row, x, y, h, w, raise);
    }
};
} // namespace

TEST_F(PageScenarioTest, PastedSectionSkipsAChildSectionThatCannotBeCreated)
{
    auto r = root();
    auto outer = section(2);
    ASSERT_TRUE(outer);
    // outer: 2..28; inner static at 2 and a loop section at 10 inside it
    auto inner = page->CreateContainer(0, 4, 0, QString());
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->getContainerId(), outer->getId());
    auto l = leaf(1, 5);
    ASSERT_TRUE(l);
    auto data = std::make_shared<clsCollectionObjects>();
    ASSERT_TRUE(page->copyControlReferenceV3(outer->getId(), data));
    auto pasted = page->pasteControls(data, 0, 1);
    EXPECT_EQ(data->getCount(), 0);
    for (qint32 i = 0; i < pasted->getCount(); ++i) {
        auto c = ControlValues::control(pasted->item(i));
        if (c) {
            EXPECT_TRUE(inTree(c));
        }
    }
}

TEST_F(PageScenarioTest, APastedDataTextBoxGetsItsValueExpressionAnew)
{
    root();
    section(2);
    page->getDataFields()->add(QStringLiteral("Total"), 8, Variant(QStringLiteral("123")), 6);
    bool raise = false;
    auto box = page->createNonContainer(0, 3, 1, 3, 0, QStringLiteral("Total"), raise);
    ASSERT_TRUE(box);
    const QString oldExpression = box->getProperty(QStringLiteral("value"))->getExpressionId();
    ASSERT_FALSE(oldExpression.isEmpty());
    auto data = std::make_shared<clsCollectionObjects>();
    ASSERT_TRUE(page->copyControlReferenceV3(box->getId(), data));
    auto pasted = page->pasteControls(data, 10, 3);
    ASSERT_EQ(pasted->getCount(), 1);
    auto copy = ControlValues::control(pasted->item(0));
    ASSERT_TRUE(copy);
    const QString newExpression = copy->getProperty(QStringLiteral("value"))->getExpressionId();
    EXPECT_FALSE(newExpression.isEmpty());
    EXPECT_NE(newExpression, oldExpression);
    auto e = page->getExpressions()->item(newExpression);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getValue(), QStringLiteral("Total"));
    EXPECT_FLOAT_EQ(widthOf(copy), 6);
}

TEST_F(PageScenarioTest, DeletingALoopSectionTakesItsRowsAndTheirControls)
{
    root();
    auto loop = section(2, 1);
    ASSERT_TRUE(loop);
    auto row = page->CreateContainer(0, 3, 2, QString());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getContainerId(), loop->getId());
    auto l = leaf(0, 3);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->getContainerId(), row->getId());
    EXPECT_TRUE(page->deleteControl(loop->getId()));
    EXPECT_FALSE(inTree(row));
    EXPECT_FALSE(inTree(l));
    EXPECT_FALSE(rowOf(l));
    EXPECT_EQ(page->getLines()->getCount(), 0);
}

TEST_F(PageScenarioTest, DeletingAReplacedSectionMakesItsReplacementOrdinary)
{
    root();
    auto s = section(2);
    auto replacing = page->CreateContainer(0, 0, 0, s->getId());
    ASSERT_TRUE(replacing);
    EXPECT_FLOAT_EQ(topOf(replacing), topOf(s));
    EXPECT_FLOAT_EQ(heightOf(replacing), heightOf(s));
    EXPECT_TRUE(page->deleteControl(s->getId()));
    EXPECT_EQ(std::dynamic_pointer_cast<IContainer>(replacing)->getReplacesContainerId(), QString());
}

TEST_F(PageScenarioTest, ALeafMovedIntoAnotherSectionChangesParentAndRow)
{
    root();
    auto b = section(10);
    auto a = section(2);
    ASSERT_TRUE(a && b);
    ASSERT_FLOAT_EQ(heightOf(a), 8);
    auto l = leaf(0, 3);
    ASSERT_TRUE(l);
    float x = 0, y = 12, h = 1, w = 3;
    bool raise = false;
    UndoJournal::emptyStores();
    EXPECT_TRUE(page->moveNonContainer2(l, x, y, h, w, false, true, raise));
    EXPECT_EQ(l->getContainerId(), b->getId());
    EXPECT_EQ(page->getControls()->item(l->getId())->getParentKey(), b->getId());
    EXPECT_FLOAT_EQ(topOf(l), 2);
    ASSERT_TRUE(rowOf(l));
    EXPECT_FLOAT_EQ(rowOf(l)->getLinePosTop(), 12);
    EXPECT_EQ(page->getLines()->getCount(), 1);
}

TEST_F(PageScenarioTest, MovingASectionDownRebasesItsRowsAndOrdersIt)
{
    root();
    auto b = section(10);
    auto a = section(2);
    ASSERT_TRUE(a && b);
    ASSERT_FLOAT_EQ(heightOf(a), 8);
    ControlValues::put(b->getHeight(), 5.0f);
    auto l = leaf(0, 3);
    ASSERT_TRUE(l);
    float x = 0, y = 20, h = 8, w = 40;
    bool raise = true;
    int changes = 0;
    QObject::connect(page.get(), &clsTemplatePage::controlsChanged, [&] { ++changes; });
    EXPECT_TRUE(page->moveContainer(a, x, y, h, w, raise));
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(rowOf(l)->getLinePosTop(), 21);
    auto rootNode = page->getControls()->getRootNode();
    EXPECT_EQ(rootNode->getFirstChildKey(), b->getId());
    EXPECT_EQ(rootNode->getLastChildKey(), a->getId());
}

TEST_F(PageScenarioTest, ReadingPathMeasuresAnEmptyTextAsSum)
{
    root();
    section(2);
    auto l = leaf(0, 3);
    ASSERT_TRUE(l);
    ControlValues::put(std::dynamic_pointer_cast<INonContainer>(l)->getValue(), QString());
    page->getLines()->removeControlFromLine(l);
    float x = 0, y = 3, w = 3, h = 0.5f;
    auto row = page->updateLinesInformation(l, x, y, w, h);
    ASSERT_TRUE(row);
    EXPECT_FLOAT_EQ(h, 1);
    EXPECT_FLOAT_EQ(row->getLineHeight(), 1);
}

// Leaves read into sections one after another take the rows at their page tops: the places
// of a section taken with its first leaf serve its next one, not a leaf of another section
// read in between, nested or not; a listener that makes values relative to the page itself
// is still asked for each leaf.
TEST_F(PageScenarioTest, LeavesReadIntoSectionsInTurnTakeTheRowsAtTheirPageTops)
{
    for (const qint32 mask : {2, 15}) {
        SCOPED_TRACE(mask);
        listener.mask = mask;
        page = std::make_shared<clsTemplatePage>();
        page->addListenerTemplate(&listener);
        root();
        // A section reaches down to the next one: the lower made first.
        auto other = section(20);
        ASSERT_TRUE(other && section(2));
        auto inner = page->CreateContainer(0, 4, 0, QString());
        ASSERT_TRUE(inner);
        auto a = leaf(1, 5);
        auto b = leaf(1, 21);
        auto c = leaf(5, 7);
        ASSERT_TRUE(a && b && c);
        ASSERT_EQ(a->getContainerId(), inner->getId());
        ASSERT_EQ(b->getContainerId(), other->getId());
        ASSERT_EQ(c->getContainerId(), inner->getId());

        PageRowLayout::ReadSection read;
        const int requestsBefore = listener.positionRequests;
        for (const auto& l : {a, b, c, a}) {
            page->getLines()->removeControlFromLine(l);
            float pageX = leftOf(l);
            float pageY = topOf(l);
            page->calculateAbsolutePosition(l, pageX, pageY);
            float x = leftOf(l), y = topOf(l), w = widthOf(l), h = heightOf(l);
            auto row = page->updateLinesInformation(l, x, y, w, h, &read);
            ASSERT_TRUE(row);
            EXPECT_EQ(row->getLinePosTop(), pageY) << l->getId().toStdString();
            EXPECT_EQ(rowOf(l), row) << l->getId().toStdString();
        }
        EXPECT_EQ(topOf(a) + 4, rowOf(a)->getLinePosTop()) << "the sections' tops added, nested";
        EXPECT_EQ(listener.positionRequests - requestsBefore, mask & 1 ? 4 : 0);
    }
}

TEST_F(PageScenarioTest, UndoOfARemovedRowPutsItBackBeforeItsValues)
{
    root();
    section(2);
    auto l = leaf(0, 3);
    ASSERT_TRUE(l);
    auto row = rowOf(l);
    UndoJournal::emptyStores();
    UndoJournal::backupLineData(row, UndoJournal::rowStore(), undoLineValues, nullptr);
    row->setLineHeight(5);
    page->getLines()->removeControlFromLine(l);
    EXPECT_EQ(page->getLines()->getCount(), 0);
    UndoJournal::backupLineData(ControlValues::object(l), UndoJournal::rowStore(), undoControlRemovedFromLine, row);
    UndoJournal::restoreOldLineData(page->getLines(), UndoJournal::rowStore());
    ASSERT_EQ(page->getLines()->getCount(), 1);
    EXPECT_FLOAT_EQ(page->getLines()->item(1)->getLineHeight(), 1);
    EXPECT_EQ(rowOf(l), row);
}

TEST_F(PageScenarioTest, PastedLoopSectionBringsItsRowsAndTheirLabels)
{
    root();
    auto loop = section(2, 1);
    ASSERT_TRUE(loop);
    ControlValues::put(loop->getHeight(), 4.0f);
    auto row = page->CreateContainer(0, 3, 2, QString());
    ASSERT_TRUE(row);
    ControlValues::put(row->getHeight(), 2.0f);
    auto l = leaf(4, 4);
    ASSERT_TRUE(l);
    auto data = std::make_shared<clsCollectionObjects>();
    ASSERT_TRUE(page->copyControlReferenceV3(loop->getId(), data));
    auto pasted = page->pasteControls(data, 0, 10);
    ASSERT_EQ(pasted->getCount(), 3);
    auto newLoop = ControlValues::control(pasted->item(0));
    auto newRow = ControlValues::control(pasted->item(1));
    auto newLabel = ControlValues::control(pasted->item(2));
    ASSERT_TRUE(newLoop && newRow && newLabel);
    EXPECT_EQ(std::dynamic_pointer_cast<IContainer>(newLoop)->getType(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<IContainer>(newRow)->getType(), 2);
    EXPECT_EQ(newRow->getContainerId(), newLoop->getId());
    EXPECT_EQ(newLabel->getContainerId(), newRow->getId());
    EXPECT_FLOAT_EQ(topOf(newLoop), 10);
    EXPECT_FLOAT_EQ(topOf(newRow), 1);
    EXPECT_FLOAT_EQ(topOf(newLabel), 1);
    EXPECT_FLOAT_EQ(leftOf(newLabel), 4);
    EXPECT_FLOAT_EQ(rowOf(newLabel)->getLinePosTop(), 12);
}

TEST_F(PageScenarioTest, ASecondPictureIsNotPastedIntoTheSameSection)
{
    root();
    section(2);
    bool raise = false;
    auto picture = page->createNonContainer(0, 3, 1, 3, 4, QString(), raise);
    ASSERT_TRUE(picture);
    auto data = std::make_shared<clsCollectionObjects>();
    ASSERT_TRUE(page->copyControlReferenceV3(picture->getId(), data));
    auto pasted = page->pasteControls(data, 10, 3);
    ASSERT_EQ(pasted->getCount(), 1);
    EXPECT_FALSE(pasted->item(0));
    EXPECT_EQ(data->getCount(), 0);
    EXPECT_EQ(page->getControls()->getCount(), 3);
}

TEST_F(PageScenarioTest, AFailedMoveOntoARowOfAnotherFontIsRolledBackWithItsFont)
{
    root();
    auto s = section(2);
    ControlValues::put(s->getHeight(), 6.0f);
    auto big = leaf(0, 3);
    auto small = leaf(0, 5, 1, 1, 3);
    ASSERT_TRUE(big && small);
    ASSERT_TRUE(page->fontSizeBeforeChange(big->getId(), 2));
    ControlValues::put(big->getFontSize(), 2);
    // small moves next to big but too wide for the section: refused, everything back
    UndoJournal::emptyStores();
    float x = 10, y = 3, h = 1, w = 35;
    bool raise = false;
    EXPECT_FALSE(page->moveNonContainer2(small, x, y, h, w, false, true, raise));
    UndoJournal::restoreOldPositioningValues(page->getControls(), UndoJournal::positioningStore());
    UndoJournal::restoreOldLineData(page->getLines(), UndoJournal::rowStore());
    UndoJournal::emptyStores();
    EXPECT_EQ(small->getFontSize()->getValue().toLong(), 0);
    EXPECT_FLOAT_EQ(topOf(small), 3);
    EXPECT_FLOAT_EQ(leftOf(small), 0);
    ASSERT_TRUE(rowOf(small));
    EXPECT_FLOAT_EQ(rowOf(small)->getLinePosTop(), 5);
    EXPECT_EQ(rowOf(big)->getCount(), 1);
    EXPECT_EQ(rowOf(big)->getFontSize(), 2);
}

TEST_F(PageScenarioTest, ALeafMovedOntoARowOfAnotherFontTakesTheRowsFontAndSize)
{
    root();
    auto s = section(2);
    ControlValues::put(s->getHeight(), 8.0f);
    auto big = leaf(0, 3);
    auto small = leaf(0, 7);
    ASSERT_TRUE(big && small);
    ASSERT_TRUE(page->fontSizeBeforeChange(big->getId(), 2));
    ControlValues::put(big->getFontSize(), 2);
    ASSERT_TRUE(page->fontColorBeforeChange(big->getId(), 255));
    UndoJournal::emptyStores();
    float x = 10, y = 3, h = 1, w = 3;
    bool raise = false;
    ASSERT_TRUE(page->moveNonContainer2(small, x, y, h, w, false, true, raise));
    auto row = rowOf(big);
    EXPECT_EQ(rowOf(small), row);
    EXPECT_EQ(row->getFontSize(), 2);
    EXPECT_EQ(row->getFontColor(), 255);
    EXPECT_FLOAT_EQ(row->getLineHeight(), 2);
    EXPECT_EQ(small->getFontSize()->getValue().toLong(), 2);
    EXPECT_EQ(small->getFontColor()->getValue().toLong(), 255);
    EXPECT_FLOAT_EQ(heightOf(small), 2);
    EXPECT_FLOAT_EQ(topOf(small), 1);
    EXPECT_EQ(page->getLines()->getCount(), 1);
    EXPECT_EQ(page->getFittingDepth(), 0);
}

TEST_F(PageScenarioTest, APasteOutsideThePageCreatesNothingAndRaisesNothing)
{
    root();
    auto s = section(2);
    auto l = leaf(0, 3);
    ASSERT_TRUE(l);
    const qint32 before = page->getControls()->getCount();
    struct Case {
        QString id;
        qint32 entries;
    };
    for (const Case& c : {Case{s->getId(), 0}, Case{l->getId(), 1}}) {
        auto data = std::make_shared<clsCollectionObjects>();
        ASSERT_TRUE(page->copyControlReferenceV3(c.id, data));
        std::shared_ptr<clsObjectList> pasted;
        EXPECT_NO_THROW(pasted = page->pasteControls(data, 5, 45));
        ASSERT_TRUE(pasted);
        EXPECT_EQ(pasted->getCount(), c.entries);
        if (c.entries == 1) {
            EXPECT_FALSE(pasted->item(0));
        }
        EXPECT_EQ(data->getCount(), 0);
        EXPECT_EQ(page->getControls()->getCount(), before);
    }
}

TEST_F(PageScenarioTest, ALoopRowGrownOverTheNextPushesItAndItsRowsDown)
{
    root();
    auto loop = section(2, 1);
    ASSERT_TRUE(loop);
    ControlValues::put(loop->getMayGrowVertically(), true);
    ControlValues::put(loop->getHeight(), 6.0f);
    const auto [first, second] = twoLoopRows();
    ASSERT_TRUE(first && second);
    auto a = leaf(0, 2);
    auto b = leaf(0, 4);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(b->getContainerId(), second->getId());
    ASSERT_TRUE(growToThree(first));
    EXPECT_FLOAT_EQ(topOf(second), 3);
    EXPECT_FLOAT_EQ(heightOf(loop), 6);
    for (const auto& c : {a, b}) {
        float cx = leftOf(c), cy = topOf(c);
        page->calculateAbsolutePosition(c, cx, cy);
        ASSERT_TRUE(rowOf(c));
        EXPECT_FLOAT_EQ(rowOf(c)->getLinePosTop(), cy) << c->getId().toStdString();
    }
    EXPECT_FLOAT_EQ(rowOf(b)->getLinePosTop(), 5);
}

TEST_F(PageScenarioTest, AGrownLoopRowGrowsItsLoopWhichPushesTheSectionBelowWithItsRows)
{
    root();
    auto below = section(6);
    auto loop = section(2, 1);
    ASSERT_TRUE(below && loop);
    ASSERT_FLOAT_EQ(heightOf(loop), 4);
    ControlValues::put(loop->getMayGrowVertically(), true);
    ControlValues::put(below->getHeight(), 4.0f);
    const auto [first, second] = twoLoopRows();
    ASSERT_TRUE(first && second);
    auto b = leaf(0, 4);
    auto c = leaf(0, 7);
    ASSERT_TRUE(b && c);
    ASSERT_EQ(c->getContainerId(), below->getId());
    ASSERT_TRUE(growToThree(first));
    EXPECT_FLOAT_EQ(topOf(second), 3);
    EXPECT_FLOAT_EQ(heightOf(loop), 5);
    EXPECT_FLOAT_EQ(topOf(below), 7);
    EXPECT_FLOAT_EQ(rowOf(b)->getLinePosTop(), 5);
    EXPECT_FLOAT_EQ(rowOf(c)->getLinePosTop(), 8);
    EXPECT_FLOAT_EQ(topOf(c), 1);
}

TEST_F(PageScenarioTest, NewControlsTakeTheirParentsFontAndTheirInitialFlags)
{
    root();
    auto outer = section(2);
    ASSERT_TRUE(outer);
    ControlValues::put(outer->getFontColor(), 255);
    ControlValues::put(outer->getFontName(), 3);
    auto inner = page->CreateContainer(0, 6, 0, QString());
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->getContainerId(), outer->getId());
    EXPECT_FLOAT_EQ(topOf(inner), 4);
    EXPECT_FLOAT_EQ(leftOf(inner), 0);
    EXPECT_FLOAT_EQ(widthOf(inner), 40);
    bool raise = false;
    auto label = page->createNonContainer(5, 7, 1, 3, 1, QString(), raise);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContainerId(), inner->getId());
    EXPECT_FLOAT_EQ(topOf(label), 1);
    EXPECT_FLOAT_EQ(leftOf(label), 5);
    EXPECT_EQ(std::dynamic_pointer_cast<INonContainer>(label)->getValue()->getValue().toString(), QStringLiteral("XXX"));
    for (const auto& c : {inner, label}) {
        SCOPED_TRACE(c->getId().toStdString());
        EXPECT_EQ(c->getFontColor()->getValue().toLong(), 255);
        EXPECT_EQ(c->getFontName()->getValue().toLong(), 3);
        EXPECT_FALSE(c->getMayGrowHorizontally()->getValue().toBool());
        EXPECT_FALSE(c->getMayGrowVertically()->getValue().toBool());
        EXPECT_TRUE(c->getVisible()->getValue().toBool());
    }
    EXPECT_TRUE(label->getMayGrowHorizontally()->getIsLocked());
    EXPECT_EQ(rowOf(label)->getFontColor(), 255);
    auto box = page->createNonContainer(10, 7, 1, 3, 2, QString(), raise);
    ASSERT_TRUE(box);
    EXPECT_TRUE(std::dynamic_pointer_cast<INonContainer>(box)->getValue()->getValue().identical(Variant(qint16(0))));
}
