#include "PageViewerTestSupport.h"

#include "INonContainer.h"
#include "IProperty.h"
#include "clsDataFields.h"
#include "clsExpression.h"
#include "clsExpressions.h"
#include "clsGrid.h"
#include "clsViewport.h"

#include <cmath>

namespace {

float cellHeight() { return clsUtilities::instance()->getCharacterHeight(); }
float marginInCharacters() { return std::ceil(480.0f / cellHeight()); }

} // namespace

TEST_F(EditorTest, SetUpMeasuresTheCharacterCellInCourierNew)
{
    auto utilities = clsUtilities::instance();
    EXPECT_FLOAT_EQ(utilities->getCharacterWidth(), 120.0f);
    EXPECT_FLOAT_EQ(utilities->getCharacterHeight(), 225.0f);
    // The page's dots stand where controls snap: one character of the canvas, 120 by 240
    // twips, even though "X" measures 225 twips high.
    EXPECT_FLOAT_EQ(editor->getPage()->getGridCellWidth(), 120.0f);
    EXPECT_FLOAT_EQ(editor->getPage()->getGridCellHeight(), 240.0f);
}

TEST(PageViewerSetUp, ANewEditorShowsA400TwipsPageAtTheMargin)
{
    clsUtilities::release();
    frmPageViewer editor;
    clsPageViewer* viewer = editor.getPageViewer();
    EXPECT_EQ(viewer->getMeasurementsUnit(), 1);
    EXPECT_FLOAT_EQ(viewer->getPageWidth(), 400.0f);
    EXPECT_FLOAT_EQ(viewer->getDrawingPagePosLeft(), 480.0f);
    EXPECT_EQ(editor.getPage()->getTwipsRect(), QRectF(480, 480, 400, 400));
    EXPECT_FLOAT_EQ(editor.getCanvas()->getWidth(), 1360.0f);
    EXPECT_TRUE(viewer->getShowValueOrExpression());
    EXPECT_FALSE(viewer->getShowExpressionsAsToolTip());
    EXPECT_EQ(viewer->getToolCurrent(), 1);
    // The page control draws its grid itself: drawing it again changes nothing.
    viewer->drawGrid();
    EXPECT_EQ(editor.getPage()->getTwipsRect(), QRectF(480, 480, 400, 400));
    clsUtilities::release();
}

TEST_F(EditorTest, APageInCharactersLiesAWholeNumberOfCharactersInsideTheCanvas)
{
    const float m = marginInCharacters();
    EXPECT_EQ(viewer()->getMeasurementsUnit(), 4);
    EXPECT_FLOAT_EQ(viewer()->getContainerInternalMargin(), m);
    EXPECT_FLOAT_EQ(pageLeft(), m);
    EXPECT_FLOAT_EQ(pageTop(), m);
    EXPECT_FLOAT_EQ(editor->getCanvas()->getWidth(), 40.0f + 2 * m);
    EXPECT_FLOAT_EQ(editor->getCanvas()->getHeight(), 30.0f + 2 * m);
    const PageCanvas* pageControl = editor->getPage();
    EXPECT_FLOAT_EQ(pageControl->getLeft(), m);
    EXPECT_FLOAT_EQ(pageControl->getWidth(), 40.0f);
    EXPECT_FLOAT_EQ(pageControl->getHeight(), 30.0f);
    // The grid's steps of 120 by 240 twips are one character of the canvas each way.
    EXPECT_FLOAT_EQ(viewer()->getGrid()->getHorizontalSpacing(), 1.0f);
    EXPECT_FLOAT_EQ(viewer()->getGrid()->getVerticalSpacing(), 1.0f);
}

TEST_F(EditorTest, SwitchingUnitsConvertsEveryLengthAndMovesNothingOnThePage)
{
    const QRectF pageTwips = editor->getPage()->getTwipsRect();
    viewer()->setMeasurementsUnit(4);
    EXPECT_FLOAT_EQ(viewer()->getPageWidth(), 40.0f);
    EXPECT_EQ(editor->getPage()->getTwipsRect(), pageTwips);

    viewer()->setMeasurementsUnit(1);
    EXPECT_EQ(editor->getScaleMode(), 1);
    EXPECT_EQ(editor->getCanvas()->getScaleMode(), 1);
    EXPECT_FLOAT_EQ(viewer()->getPageWidth(), 40.0f * 120.0f);
    EXPECT_FLOAT_EQ(viewer()->getPageHeight(), 30.0f * cellHeight());
    EXPECT_FLOAT_EQ(viewer()->getContainerInternalMargin(), marginInCharacters() * cellHeight());
    EXPECT_FLOAT_EQ(viewer()->getGrid()->getHorizontalSpacing(), 120.0f);
    EXPECT_FLOAT_EQ(editor->getViewport()->getHRealIncrement(), std::ceil(500.0f / 120.0f) * 120.0f);
    EXPECT_FLOAT_EQ(editor->getPage()->getLeft(), viewer()->getContainerInternalMargin());
}

TEST_F(EditorTest, AnEmptyPageGivesACanvasOfTwiceTheMargin)
{
    viewer()->setPageSize(0, 0);
    const float m = viewer()->getContainerInternalMargin();
    EXPECT_FLOAT_EQ(editor->getCanvas()->getWidth(), 2 * m);
    EXPECT_FLOAT_EQ(editor->getCanvas()->getHeight(), 2 * m);
}

TEST_F(EditorTest, ANewTemplateStartsWithAStaticRootSectionOverThePage)
{
    ASSERT_EQ(host.added.size(), 1);
    EXPECT_EQ(host.added[0], rootId());
    auto* frame = qobject_cast<SectionFrame*>(visual(rootId()));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTag(), rootId());
    EXPECT_EQ(frame->getBorderColor(), 0);
    EXPECT_FLOAT_EQ(frame->getLeft(), pageLeft());
    EXPECT_FLOAT_EQ(frame->getTop(), pageTop());
    EXPECT_FLOAT_EQ(frame->getWidth(), 40.0f);
    EXPECT_FLOAT_EQ(frame->getHeight(), 30.0f);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("/tmp/t.xml"));
}

TEST_F(EditorTest, SectionFramesAreColouredByTheirType)
{
    const QString loop = addSection(10, 1);
    ASSERT_FALSE(loop.isEmpty()) << messages().join(",").toStdString();
    const QString stat = addSection(2, 0);
    ASSERT_FALSE(stat.isEmpty()) << messages().join(",").toStdString();
    const float loopTop = topOf(control(loop));
    const QString row = addSection(loopTop + 1, 2);
    ASSERT_FALSE(row.isEmpty()) << messages().join(",").toStdString();
    EXPECT_EQ(qobject_cast<SectionFrame*>(visual(loop))->getBorderColor(), 0xFF0000);
    EXPECT_EQ(qobject_cast<SectionFrame*>(visual(stat))->getBorderColor(), 0);
    EXPECT_EQ(qobject_cast<SectionFrame*>(visual(row))->getBorderColor(), 0xFF);
    // The loop row is placed against its loop section's frame.
    EXPECT_FLOAT_EQ(visual(row)->getTop(), visual(loop)->getTop() + topOf(control(row)));
}

TEST_F(EditorTest, ADropOutsideThePageIsRefusedWithoutAskingThePage)
{
    const qsizetype frames = editor->getSectionFrameCount();
    const qint32 controls = page->getControls()->getCount();
    editor->CreateContainer(pageTop() + 30.01f, pageLeft(), 0, false, QString());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("t63")});
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Critical);
    EXPECT_EQ(notifier->shown[0].title, QStringLiteral("t28"));
    EXPECT_EQ(editor->getSectionFrameCount(), frames);
    EXPECT_EQ(page->getControls()->getCount(), controls);
    EXPECT_EQ(viewer()->getToolCurrent(), 1);
}

TEST_F(EditorTest, ABrowserThatFailsOnACreationIsShownAndTheControlStays)
{
    host.failing = true;
    const qsizetype frames = editor->getSectionFrameCount();
    const qint32 controls = page->getControls()->getCount();
    editor->CreateContainer(pageTop() + 2, pageLeft(), 0, false, QString());
    ASSERT_EQ(messages(), QStringList{QStringLiteral("Browser gone")});
    EXPECT_EQ(notifier->shown[0].icon, Notifier::Icon::Critical);
    EXPECT_EQ(notifier->shown[0].title, QStringLiteral("t28"));
    EXPECT_EQ(editor->getSectionFrameCount(), frames + 1);
    EXPECT_EQ(page->getControls()->getCount(), controls + 1);
    EXPECT_EQ(viewer()->getToolCurrent(), 1);
}

TEST_F(EditorTest, LeavesGetTheVisualObjectOfTheirKind)
{
    // A section holds sections or leaves; a picture stands alone in its section.
    // Sections fill the room below them: the lower one first.
    const QString second = addSection(14);
    const QString first = addSection(2);
    ASSERT_FALSE(second.isEmpty()) << messages().join(",").toStdString();
    const QString label = addLeaf(4.4f, topOf(control(first)) + 1, 1);
    ASSERT_FALSE(label.isEmpty()) << messages().join(",").toStdString();
    const QString picture = addLeaf(20, topOf(control(second)) + 1, 4);
    ASSERT_FALSE(picture.isEmpty()) << messages().join(",").toStdString();

    auto* labelBox = qobject_cast<LabelBox*>(visual(label));
    ASSERT_NE(labelBox, nullptr);
    EXPECT_EQ(labelBox->getCaption(), control(label)->getProperty("value")->getValue().toString());
    EXPECT_FLOAT_EQ(labelBox->getFontSize(), 10.0f);
    EXPECT_EQ(labelBox->getTag(), label);
    // Snapped to the grid and placed against its section's frame.
    EXPECT_FLOAT_EQ(leftOf(control(label)), 4.0f);
    EXPECT_FLOAT_EQ(labelBox->getLeft(), visual(first)->getLeft() + 4.0f);
    EXPECT_FLOAT_EQ(labelBox->getTop(), visual(first)->getTop() + topOf(control(label)));
    EXPECT_FLOAT_EQ(labelBox->getWidth(), widthOf(control(label)));
    EXPECT_NE(qobject_cast<PictureBox*>(visual(picture)), nullptr);
    EXPECT_EQ(host.added.size(), 5);
}

TEST_F(EditorTest, DataBoxesShowTheirExpressionOnlyWhenValuesAreOff)
{
    page->getDataFields()->add(QStringLiteral("customer"), 8, QStringLiteral("Ann"), 10);
    const QString section = addSection(2);
    const QString box = addLeaf(2, topOf(control(section)) + 1, 0, QStringLiteral("customer"));
    ASSERT_FALSE(box.isEmpty()) << messages().join(",").toStdString();
    auto leaf = ControlValues::leaf(control(box));
    const auto expression = page->getExpressions()->item(leaf->getValue()->getExpressionId());
    ASSERT_NE(expression, nullptr);
    auto* label = qobject_cast<LabelBox*>(visual(box));
    const QString shownValue = leaf->getVisualObjectCaption(true);
    EXPECT_EQ(label->getCaption(), shownValue);
    EXPECT_EQ(label->getCaption(), QStringLiteral("Ann")) << "the value the host gave the field";
    EXPECT_EQ(label->getToolTipText(), QString());

    viewer()->setShowValueOrExpression(false, true);
    EXPECT_EQ(label->getCaption(), expression->getValue());
    EXPECT_EQ(label->getToolTipText(), QString()) << "a caption refresh leaves tool tips";
    viewer()->setShowExpressionsAsToolTip(true, false);
    EXPECT_EQ(label->getToolTipText(), QString()) << "no refresh asked for";
    viewer()->refreshVisualObjectsForSettingChanges(1);
    EXPECT_EQ(label->getToolTipText(), expression->getValue());
    EXPECT_EQ(label->getCaption(), expression->getValue());
}

TEST_F(EditorTest, LoadingATemplateRebuildsEveryVisualObjectAtItsPlace)
{
    const QString section = addSection(10, 0);
    const QString label = addLeaf(3, topOf(control(section)) + 1, 1);
    ASSERT_FALSE(label.isEmpty()) << messages().join(",").toStdString();
    ASSERT_EQ(control(label)->getContainerId(), section);

    frmPageViewer second;
    second.getPageViewer()->setTemplatePage(page);
    second.getPageViewer()->loadTemplate(false, false);
    const VisualObjectRefs& refs = second.getPageViewer()->getReferencesToDisplayControls();
    EXPECT_EQ(refs.getCount(), 3);
    for (const QString& id : {rootId(), section, label}) {
        ASSERT_NE(refs.item(id), nullptr);
        EXPECT_EQ(refs.item(id)->getTwipsRect(), visual(id)->getTwipsRect()) << id.toStdString();
        EXPECT_EQ(refs.item(id)->getTag(), id);
    }
    EXPECT_EQ(second.getSectionFrameCount(), 3);
    EXPECT_EQ(second.getLabelCount(), 2);
}

TEST(PageViewerLoad, AnEmptyTreeLoadsNothing)
{
    clsUtilities::release();
    frmPageViewer editor;
    auto page = std::make_shared<clsTemplatePage>();
    editor.getPageViewer()->setTemplatePage(page);
    editor.getPageViewer()->loadTemplate(false, false);
    EXPECT_EQ(editor.getPageViewer()->getReferencesToDisplayControls().getCount(), 0);
    editor.getPageViewer()->refreshVisualObjects();
    clsUtilities::release();
}

TEST_F(EditorTest, MeasuringRoundsUpOnlyWhenAsked)
{
    float width = 0, height = 0;
    viewer()->calculateTextDimensions(0, width, height, QStringLiteral("XXX"), false);
    EXPECT_FLOAT_EQ(width, 3.0f);
    EXPECT_FLOAT_EQ(height, 225.0f / 240.0f);
    viewer()->calculateTextDimensions(0, width, height, QStringLiteral("XXX"), true);
    EXPECT_FLOAT_EQ(width, 3.0f);
    EXPECT_FLOAT_EQ(height, 1.0f);
    viewer()->calculateTextDimensions(1, width, height, QStringLiteral("X"), true);
    EXPECT_FLOAT_EQ(width, 2.0f);
    EXPECT_FLOAT_EQ(editor->getCanvas()->getFontSize(), 10.0f) << "the canvas font comes back";
}

TEST_F(EditorTest, AHugePageIsDrawnWithItsShadowUnderIt)
{
    const QString section = addSection(2);
    ASSERT_FALSE(section.isEmpty());
    // Far beyond any picture the whole page could be rendered into.
    editor->showPage(pageLeft(), pageTop(), 30000.0f, 30000.0f);
    // Outlining a section and taking the outline off again sends the page to the back.
    editor->selectVisualObject(section);
    editor->selectVisualObject(rootId());
    const QImage drawn = editor->grab().toImage();
    const QRect shown = QRect(editor->getPage()->mapTo(editor.get(), QPoint(0, 0)), editor->getPage()->size())
                            .intersected(editor->rect());
    ASSERT_GT(shown.width(), 40);
    ASSERT_GT(shown.height(), 40);
    int white = 0;
    for (int y = shown.top() + 2; y < shown.top() + 40; ++y)
        for (int x = shown.left() + 2; x < shown.left() + 40; ++x)
            white += drawn.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(white, 38 * 38 * 8 / 10) << "the shadow stays under the page";
}

TEST_F(EditorTest, AClosedEditorLeavesThePageWithoutListeners)
{
    const QString section = addSection(2);
    const QString label = addLeaf(3, topOf(control(section)) + 1);
    ASSERT_FALSE(label.isEmpty());
    editor.reset();
    // The page measures and deletes on its own now: nothing reaches the gone viewer.
    EXPECT_TRUE(page->deleteControl(label));
    EXPECT_TRUE(page->deleteControl(section));
}

TEST_F(EditorTest, ThePageIsAWhiteSheetOnAContrastingDesk)
{
    const QImage drawn = editor->grab().toImage();
    const QRect sheet(editor->getPage()->mapTo(editor.get(), QPoint(0, 0)), editor->getPage()->size());
    const auto lightness = [&](QPoint at) { return drawn.pixelColor(at).lightness(); };
    int white = 0;
    for (int y = sheet.top() + 2; y < sheet.bottom() - 2; ++y)
        for (int x = sheet.left() + 2; x < sheet.right() - 2; ++x)
            white += drawn.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(white, (sheet.width() - 4) * (sheet.height() - 4) * 8 / 10) << "white between the grid's dots";
    const QPoint desk(sheet.left() / 2, sheet.top() / 2);
    ASSERT_GT(sheet.left(), 2);
    EXPECT_LT(lightness(desk), 255 - 80) << "the desk around the page is no white";
    // Every edge of the sheet stands out from the desk beside it, the shadowed ones too.
    for (const auto& [inside, outside] : {std::pair{QPoint(sheet.left() + 2, sheet.center().y()), QPoint(sheet.left() - 2, sheet.center().y())},
                                          std::pair{QPoint(sheet.center().x(), sheet.top() + 2), QPoint(sheet.center().x(), sheet.top() - 2)},
                                          std::pair{QPoint(sheet.right() - 2, sheet.center().y()), QPoint(sheet.right() + 2, sheet.center().y())},
                                          std::pair{QPoint(sheet.center().x(), sheet.bottom() - 2), QPoint(sheet.center().x(), sheet.bottom() + 2)}})
        EXPECT_GT(lightness(inside) - lightness(outside), 60) << inside.x() << "," << inside.y();
}
