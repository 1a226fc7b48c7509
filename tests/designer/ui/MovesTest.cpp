#include "PageViewerTestSupport.h"

#include "UndoJournal.h"
#include "clsGrid.h"
#include "clsCollectionObjects.h"
#include "clsObjectList.h"

namespace {

class MovesTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        lower = addSection(14);
        upper = addSection(2);
        label = addLeaf(4, topOf(control(upper)) + 1);
        ASSERT_FALSE(label.isEmpty()) << messages().join(",").toStdString();
    }
    bool move(const QString& id, float& x, float& y, float& h, float& w)
    {
        return viewer()->moveObject(control(id)->getControlFamilyType(), id, x, y, h, w, false);
    }
    bool storesEmpty() const
    {
        return UndoJournal::positioningStore()->getCount() == 0 && UndoJournal::rowStore()->getCount() == 0;
    }
    QString lower, upper, label;
};

} // namespace

TEST_F(MovesTest, ALeafSnapsToTheGridOfItsSection)
{
    PlacedWidget* object = visual(label);
    float x = visual(upper)->getLeft() + 9.6f;
    float y = object->getTop();
    float h = object->getHeight();
    float w = 6.3f;
    ASSERT_TRUE(move(label, x, y, h, w)) << messages().join(",").toStdString();
    EXPECT_FLOAT_EQ(leftOf(control(label)), 9.0f);
    EXPECT_FLOAT_EQ(widthOf(control(label)), 7.0f);
    // The answer is the accepted rectangle on the canvas.
    EXPECT_FLOAT_EQ(x, visual(upper)->getLeft() + 9.0f);
    EXPECT_FLOAT_EQ(w, 7.0f);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(storesEmpty());
}

TEST_F(MovesTest, ARefusedLeafMoveIsRolledBackAndShownOnce)
{
    const QString neighbour = addLeaf(20, topOf(control(upper)) + 1);
    ASSERT_FALSE(neighbour.isEmpty());
    const float left = leftOf(control(label));
    const float width = widthOf(control(label));
    const float neighbourLeft = leftOf(control(neighbour));
    const QRectF before = visual(label)->getTwipsRect();

    float x = visual(label)->getLeft();
    float y = visual(label)->getTop();
    float h = visual(label)->getHeight();
    float w = 60.0f; // wider than the page
    EXPECT_FALSE(move(label, x, y, h, w));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("t69")});
    EXPECT_FLOAT_EQ(leftOf(control(label)), left);
    EXPECT_FLOAT_EQ(widthOf(control(label)), width);
    EXPECT_FLOAT_EQ(leftOf(control(neighbour)), neighbourLeft);
    EXPECT_EQ(visual(label)->getTwipsRect(), before);
    EXPECT_TRUE(storesEmpty());
}

TEST_F(MovesTest, AnUnknownIdIsRefusedWithoutAMessage)
{
    float x = 1, y = 1, h = 1, w = 1;
    EXPECT_FALSE(viewer()->moveObject(1, QStringLiteral("D404"), x, y, h, w, false));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(storesEmpty());
}

TEST_F(MovesTest, ALeafMovedIntoAnotherSectionAnswersAgainstItsNewFrame)
{
    float x = visual(lower)->getLeft() + 6;
    float y = visual(lower)->getTop() + 2;
    float h = visual(label)->getHeight();
    float w = visual(label)->getWidth();
    ASSERT_TRUE(move(label, x, y, h, w)) << messages().join(",").toStdString();
    EXPECT_EQ(control(label)->getContainerId(), lower);
    EXPECT_FLOAT_EQ(x, visual(lower)->getLeft() + leftOf(control(label)));
    EXPECT_FLOAT_EQ(y, visual(lower)->getTop() + topOf(control(label)));
}

TEST_F(MovesTest, TheRootSectionCarriesThePageSize)
{
    float x = 0, y = 0, h = 36, w = 50;
    ASSERT_TRUE(move(rootId(), x, y, h, w)) << messages().join(",").toStdString();
    EXPECT_FLOAT_EQ(viewer()->getPageWidth(), 50.0f);
    EXPECT_FLOAT_EQ(viewer()->getPageHeight(), 36.0f);
    EXPECT_FLOAT_EQ(page->getWidth(), 50.0f);
    const float m = viewer()->getContainerInternalMargin();
    EXPECT_FLOAT_EQ(editor->getCanvas()->getWidth(), 50.0f + 2 * m);
    EXPECT_FLOAT_EQ(x, pageLeft());

    x = 0, y = 0, h = 20, w = 50;
    EXPECT_FALSE(move(rootId(), x, y, h, w));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("t69")});
    EXPECT_FLOAT_EQ(viewer()->getPageHeight(), 36.0f);
}

TEST_F(MovesTest, AResizedVisualObjectFollowsAndTheListenerIsTold)
{
    PlacedWidget* object = visual(label);
    float left = object->getLeft() + 2;
    float top = object->getTop();
    float width = 8.5f;
    float height = object->getHeight();
    ASSERT_TRUE(viewer()->visualObjectResized(object, left, top, width, height, true));
    EXPECT_FLOAT_EQ(object->getWidth(), 9.0f);
    EXPECT_FLOAT_EQ(object->getLeft(), visual(upper)->getLeft() + 6.0f);
    EXPECT_EQ(viewerListener.ids, QStringList{label});

    width = 80;
    EXPECT_FALSE(viewer()->visualObjectResized(object, left, top, width, height, true));
    EXPECT_FLOAT_EQ(object->getWidth(), 9.0f);
    EXPECT_EQ(viewerListener.ids.size(), 1);
}

// The grid steps one character row of the canvas, so a control can stand on any row, odd
// ones included, whatever height the font measures.
TEST_F(MovesTest, ALeafMovesToAnyRowOfItsSection)
{
    EXPECT_FLOAT_EQ(viewer()->getGrid()->getVerticalSpacing(), 1.0f);
    for (float row : {3.0f, 1.0f, 5.0f}) {
        PlacedWidget* object = visual(label);
        float x = object->getLeft();
        float y = visual(upper)->getTop() + row + 0.4f;
        float h = object->getHeight();
        float w = object->getWidth();
        ASSERT_TRUE(move(label, x, y, h, w)) << row << " " << messages().join(",").toStdString();
        EXPECT_FLOAT_EQ(topOf(control(label)), row);
        EXPECT_FLOAT_EQ(y, visual(upper)->getTop() + row);
    }
}
