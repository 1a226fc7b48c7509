#include "PageViewerTestSupport.h"

#include "IContainer.h"
#include "clsCollectionObjects.h"

namespace {

class CopyPasteTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        lower = addSection(14);
        upper = addSection(2);
        label = addLeaf(4, topOf(control(upper)) + 1);
        ASSERT_FALSE(label.isEmpty()) << messages().join(",").toStdString();
    }
    QString lower, upper, label;
};

} // namespace

TEST_F(CopyPasteTest, ACopyIsPastedOnce)
{
    ASSERT_TRUE(viewer()->copyControl(label));
    EXPECT_EQ(viewer()->getCopyPasteData()->getCount(), 1);
    const qint32 before = page->getControls()->getCount();
    const float rowTop = visual(lower)->getTop() - pageTop() + 2;
    viewer()->pasteControls(6, rowTop);
    ASSERT_EQ(page->getControls()->getCount(), before + 1) << messages().join(",").toStdString();
    EXPECT_EQ(viewer()->getReferencesToDisplayControls().getCount(), before + 1);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(viewer()->getCopyPasteData()->getCount(), 0);

    viewer()->pasteControls(20, rowTop);
    EXPECT_EQ(page->getControls()->getCount(), before + 1);
    EXPECT_EQ(host.refreshes, 2);
}

TEST_F(CopyPasteTest, APasteBetweenGridLinesLandsOnTheGrid)
{
    // The menu is opened wherever the mouse is: half a column and half a row off the grid.
    ASSERT_TRUE(viewer()->copyControl(label));
    const qint32 before = viewer()->getReferencesToDisplayControls().getCount();
    const float rowTop = visual(lower)->getTop() - pageTop() + 2;
    viewer()->pasteControls(6.5f, rowTop + 0.5f);
    const auto& refs = viewer()->getReferencesToDisplayControls();
    ASSERT_EQ(refs.getCount(), before + 1) << messages().join(",").toStdString();
    const QString pasted = refs.keyAt(refs.getCount());
    EXPECT_EQ(leftOf(control(pasted)), 6.0f);
    EXPECT_EQ(topOf(control(pasted)), 2.0f);
    EXPECT_EQ(visual(pasted)->getTop(), visual(lower)->getTop() + 2);
}

TEST_F(CopyPasteTest, APasteOfNothingStillBringsTheCanvasInStep)
{
    const QRectF placed = visual(label)->getTwipsRect();
    visual(label)->moveTo(0, 0, 1, 1);
    viewer()->pasteControls(0, 0);
    EXPECT_EQ(visual(label)->getTwipsRect(), placed);
    EXPECT_EQ(host.refreshes, 1);
}

TEST_F(CopyPasteTest, CopyingAnUnknownControlAnswersFalse)
{
    EXPECT_FALSE(viewer()->copyControl(QStringLiteral("D999")));
}

TEST_F(CopyPasteTest, TheRootCannotBeDeleted)
{
    const qint32 count = viewer()->getReferencesToDisplayControls().getCount();
    EXPECT_FALSE(viewer()->deleteControl(rootId()));
    EXPECT_EQ(viewer()->getReferencesToDisplayControls().getCount(), count);
    EXPECT_TRUE(visual(rootId())->getVisible());
}

TEST_F(CopyPasteTest, ASectionIsReplacedBySectionOfItsTypeUnlessItIsGone)
{
    const qsizetype frames = editor->getSectionFrameCount();
    const qsizetype added = host.added.size();
    viewer()->createContainerReplacement(lower);
    ASSERT_EQ(host.added.size(), added + 1) << messages().join(",").toStdString();
    const auto replacement = ControlValues::section(control(host.added.last()));
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->getType(), ControlValues::section(control(lower))->getType());
    EXPECT_EQ(replacement->getReplacesContainerId(), lower);
    EXPECT_EQ(editor->getSectionFrameCount(), frames + 1);

    ASSERT_TRUE(viewer()->deleteControl(upper));
    viewer()->createContainerReplacement(upper);
    EXPECT_EQ(host.added.size(), added + 1);
}
