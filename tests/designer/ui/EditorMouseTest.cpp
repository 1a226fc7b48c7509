#include "PageViewerTestSupport.h"

#include "ScaleUnits.h"

#include "INonContainer.h"
#include "IProperty.h"
#include "clsDataFields.h"

#include <QMimeData>

namespace {

// Two sections, a label A in the upper one and a label B in the lower one; the
// canvas is in characters (8 by 15 pixels for a 120 by 225 twips cell... of the grid;
// the canvas's scale is 120 by 240 twips, 8 by 16 pixels).
class EditorMouseTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        lower = addSection(14);
        upper = addSection(2);
        a = addLeaf(4, topOf(control(upper)) + 1);
        b = addLeaf(20, topOf(control(lower)) + 1);
        ASSERT_FALSE(b.isEmpty()) << messages().join(",").toStdString();
    }
    PlacedWidget* widget(const QString& id) { return visual(id); }
    // A point of one widget in the coordinates of another.
    static QPoint at(QWidget* from, QWidget* to, QPoint p) { return from->mapFrom(to->window(), to->mapTo(to->window(), p)); }
    QString lower, upper, a, b;
};

} // namespace

TEST_F(EditorMouseTest, AClickOnALabelSelectsItWithoutMovingIt)
{
    const QRectF before = widget(a)->getTwipsRect();
    QTest::mouseClick(widget(a), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(editor->getSelectedVisualObject(), widget(a));
    EXPECT_TRUE(editor->getSizingHandle()->isVisible());
    EXPECT_EQ(qobject_cast<SectionFrame*>(widget(upper))->getBorderStyle(), 1);
    EXPECT_EQ(editorListener.ids, QStringList{a});
    EXPECT_EQ(widget(a)->getTwipsRect(), before);
    EXPECT_EQ(bars[1001].popups, 0);
}

TEST_F(EditorMouseTest, ARightClickSelectsAndOpensThePopup)
{
    QTest::mouseClick(widget(a), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(editor->getSelectedVisualObject(), widget(a));
    EXPECT_EQ(bars[1001].popups, 1);
}

TEST_F(EditorMouseTest, DraggingOntoAnotherLabelKeepsTheOffsetOfThePress)
{
    // Pressed 9.5 characters into A, released at B's left edge: A's left goes 9.5
    // characters left of B's, snapped down to a whole character.
    PlacedWidget* source = widget(a);
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(76, 1));
    QTest::mouseMove(source, QPoint(70, 3));
    EXPECT_EQ(editor->getDragState(), frmPageViewer::DragDragging);
    QTest::mouseRelease(source, Qt::LeftButton, {}, at(source, widget(b), QPoint(0, 1)));
    EXPECT_EQ(control(a)->getContainerId(), lower);
    EXPECT_FLOAT_EQ(leftOf(control(a)), 10.0f);
    EXPECT_FLOAT_EQ(topOf(control(a)), topOf(control(b)));
    EXPECT_FLOAT_EQ(source->getLeft(), widget(lower)->getLeft() + 10.0f);
    EXPECT_EQ(editorListener.ids, QStringList{a});
}

TEST_F(EditorMouseTest, ALabelDraggedIntoAnotherSectionTakesTheOutlineWithIt)
{
    QTest::mouseClick(widget(a), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(qobject_cast<SectionFrame*>(widget(upper))->getBorderStyle(), 1);
    PlacedWidget* source = widget(a);
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(5, 1));
    QTest::mouseMove(source, QPoint(9, 3));
    // On B's row, ten characters left of it: over B the move would be refused.
    QTest::mouseRelease(source, Qt::LeftButton, {}, at(source, widget(b), QPoint(-80, 1)));
    ASSERT_EQ(control(a)->getContainerId(), lower);
    // The main window answers the move by selecting the label again.
    editor->selectVisualObject(a);
    EXPECT_EQ(qobject_cast<SectionFrame*>(widget(upper))->getBorderStyle(), 0);
    EXPECT_EQ(qobject_cast<SectionFrame*>(widget(lower))->getBorderStyle(), 1);
}

TEST_F(EditorMouseTest, ADropOnASectionFrameChangesNothing)
{
    PlacedWidget* source = widget(a);
    const QRectF before = source->getTwipsRect();
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(source, QPoint(9, 9));
    // On the lower frame's top edge.
    QTest::mouseRelease(source, Qt::LeftButton, {}, at(source, widget(lower), QPoint(300, 1)));
    EXPECT_EQ(source->getTwipsRect(), before);
    EXPECT_FALSE(editor->getSizingHandle()->isVisible());
    EXPECT_TRUE(editorListener.ids.isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(EditorMouseTest, APageDropWithoutAnEditorDragIsIgnored)
{
    const QRectF before = widget(a)->getTwipsRect();
    emit editor->getPage()->dragDropped(widget(a), 600, 600);
    EXPECT_EQ(widget(a)->getTwipsRect(), before);
}

TEST_F(EditorMouseTest, TheLabelToolCreatesAtThePressPointOnce)
{
    editor->selectTool(2);
    PageCanvas* pageControl = editor->getPage();
    // 24 characters across and one row into the upper section, inside its frame.
    const float rowTop = topOf(control(upper)) + 1;
    const QPoint point(24 * 8, qRound(rowTop * 16) + 2);
    const qsizetype before = host.added.size();
    QTest::mouseClick(pageControl, Qt::LeftButton, {}, point);
    ASSERT_EQ(host.added.size(), before + 1) << messages().join(",").toStdString();
    const auto created = control(host.added.last());
    EXPECT_EQ(created->getContainerId(), upper);
    EXPECT_FLOAT_EQ(leftOf(created), 24.0f);
    EXPECT_EQ(viewer()->getToolCurrent(), 1);
    EXPECT_TRUE(bars[103].checked);

    // A second click without a new press creates nothing.
    emit pageControl->clicked();
    EXPECT_EQ(host.added.size(), before + 1);
}

// The canvas lays characters 8 by 16 pixels whatever height the font measures, so every
// point the mouse gives is the page point under it, in the lowest rows too (the paste
// position here; creations and drops take their points the same way).
TEST_F(EditorMouseTest, APressGivesThePagePointUnderTheMouseAllDownThePage)
{
    struct Case {
        QPoint pixels;
        float x, y;
    };
    for (const Case& c : {Case{{8, 32}, 1.0f, 2.0f}, Case{{84, 232}, 10.5f, 14.5f}, Case{{316, 472}, 39.5f, 29.5f}}) {
        QTest::mousePress(editor->getPage(), Qt::RightButton, {}, c.pixels);
        EXPECT_FLOAT_EQ(editor->getPopupPointX(), c.x) << c.pixels.y();
        EXPECT_FLOAT_EQ(editor->getPopupPointY(), c.y) << c.pixels.y();
        QTest::mouseRelease(editor->getPage(), Qt::RightButton, {}, c.pixels);
    }
}

TEST_F(EditorMouseTest, ARightPressOnThePageOpensThePopupAndDisarmsACreation)
{
    editor->selectTool(2);
    PageCanvas* pageControl = editor->getPage();
    QTest::mousePress(pageControl, Qt::LeftButton, {}, QPoint(200, 60));
    QTest::mousePress(pageControl, Qt::RightButton, {}, QPoint(80, 32));
    EXPECT_EQ(bars[1001].popups, 1);
    EXPECT_FLOAT_EQ(editor->getPopupPointX(), 10.0f);
    // Two rows of 16 pixels down the page.
    EXPECT_FLOAT_EQ(editor->getPopupPointY(), 2.0f);
    const qsizetype before = host.added.size();
    emit pageControl->clicked();
    EXPECT_EQ(host.added.size(), before);
}

TEST_F(EditorMouseTest, ADroppedDataFieldBecomesABoundDataBoxWhateverTheTool)
{
    page->getDataFields()->add(QStringLiteral("customer.name"), 8, QStringLiteral("Ann"), 8);
    editor->selectTool(6);
    PageCanvas* pageControl = editor->getPage();
    QMimeData data;
    data.setText(QStringLiteral("customer.name"));
    const QPointF point(30 * 8, (topOf(control(upper)) + 1) * 16 + 2);
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(pageControl, &enter);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(pageControl, &drop);
    ASSERT_FALSE(host.added.isEmpty());
    const auto created = ControlValues::leaf(control(host.added.last()));
    ASSERT_NE(created, nullptr) << messages().join(",").toStdString();
    EXPECT_EQ(created->getType(), INonContainer::TypeDataTextBox) << messages().join(",").toStdString();
    EXPECT_FALSE(created->getValue()->getExpressionId().isEmpty());
    EXPECT_EQ(viewer()->getToolCurrent(), 1);

    // A drop without text (files) creates nothing.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.png"))});
    const qsizetype count = host.added.size();
    QDragEnterEvent fileEnter(point.toPoint(), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(pageControl, &fileEnter);
    QDropEvent fileDrop(point, Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(pageControl, &fileDrop);
    EXPECT_EQ(host.added.size(), count);
}

TEST_F(EditorMouseTest, ARefusedResizePutsTheHandleBack)
{
    QTest::mouseClick(widget(a), Qt::LeftButton, {}, QPoint(5, 5));
    SizingHandle* handle = editor->getSizingHandle();
    const QRectF around = handle->getTwipsRect();
    handle->moveTo(handle->getLeft(), handle->getTop(), 90, handle->getHeight());
    emit handle->resized(widget(a)->getLeft(), widget(a)->getTop(), 80, widget(a)->getHeight());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("t69")});
    EXPECT_EQ(handle->getTwipsRect(), around);

    // An accepted one moves the label and tells the main window.
    emit handle->resized(widget(a)->getLeft(), widget(a)->getTop(), 12, widget(a)->getHeight());
    EXPECT_FLOAT_EQ(widget(a)->getWidth(), 12.0f);
    EXPECT_EQ(editorListener.ids.size(), 1);
    EXPECT_EQ(viewerListener.ids, QStringList{a});
}

TEST_F(EditorMouseTest, ASectionOfALoadedTemplateTakesTheMouseAlongItsEdge)
{
    frmPageViewer opened;
    opened.resize(1000, 800);
    opened.getPageViewer()->setTemplatePage(page);
    opened.getPageViewer()->loadTemplate(false, false);
    opened.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opened));
    PlacedWidget* frame = opened.getPageViewer()->getReferencesToDisplayControls().item(upper);
    ASSERT_NE(frame, nullptr);
    const QPoint edge(1, frame->height() / 2);
    EXPECT_EQ(opened.getCanvas()->childAt(frame->geometry().topLeft() + edge), frame);
    QTest::mouseClick(frame, Qt::LeftButton, {}, edge);
    EXPECT_EQ(opened.getSelectedVisualObject(), frame);
    EXPECT_EQ(qobject_cast<SectionFrame*>(frame)->getBorderStyle(), 1);
}
