#include "LabelBox.h"
#include "PageCanvas.h"
#include "PictureBox.h"
#include "RaisedError.h"
#include "ScaleUnits.h"
#include "SectionFrame.h"
#include "SizingHandle.h"
#include "TextMeasure.h"
#include "ValueListCombo.h"

#include "ErrorOf.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A shown window with a canvas picture box in twips, the way the editor holds its controls.
struct Surface {
    Surface()
    {
        window.resize(600, 400);
        canvas = new PictureBox(&window);
        canvas->moveTo(0, 0, 9000, 6000);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    PictureBox* canvas = nullptr;
};

} // namespace

TEST(PlacedWidget, PlacesInTheContainersScaleModeAndKeepsFractions)
{
    Surface s;
    s.canvas->setScaleMode(ScaleUnits::Characters);
    auto* label = new LabelBox(s.canvas);
    label->moveTo(2, 1, 10, 3);
    EXPECT_EQ(label->getTwipsRect(), QRectF(240, 240, 1200, 720));
    EXPECT_EQ(label->geometry(), QRect(16, 16, 80, 48));

    s.canvas->setScaleMode(ScaleUnits::Centimetres);
    label->setLeft(1.0f);
    EXPECT_FLOAT_EQ(label->getLeft(), 1.0f);
    s.canvas->setScaleMode(ScaleUnits::Twips);
    EXPECT_FLOAT_EQ(label->getLeft(), 567.0f);
    EXPECT_FLOAT_EQ(label->getHeight(), 720.0f);
}

TEST(PlacedWidget, ManualDragDropsOnTheTargetUnderTheMouseOnly)
{
    Surface s;
    auto* source = new LabelBox(s.canvas);
    source->moveTo(150, 150, 1500, 300);
    auto* target = new LabelBox(s.canvas);
    target->moveTo(3000, 1500, 1500, 300);
    auto* frame = new SectionFrame(s.canvas);
    frame->setMouseEvents(true);
    frame->moveTo(6000, 3000, 1500, 1500);
    for (auto* w : s.canvas->findChildren<PlacedWidget*>())
        w->show();
    QObject::connect(source, &PlacedWidget::mouseMoved, source, [source](int button, int, float, float) {
        if (button == PlacedWidget::LeftButton)
            source->beginDrag();
    });
    QSignalSpy dropped(target, &PlacedWidget::dragDropped);
    QSignalSpy frameDropped(frame, &PlacedWidget::dragDropped);
    QSignalSpy sourceUp(source, &PlacedWidget::mouseUp);

    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(source, QPoint(5, 5));
    ASSERT_TRUE(source->isDragging());
    // Released 3 by 4 pixels inside the target.
    QTest::mouseRelease(source, Qt::LeftButton, {}, source->mapFrom(&s.window, target->mapTo(&s.window, QPoint(3, 4))));
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped[0][0].value<PlacedWidget*>(), source);
    EXPECT_FLOAT_EQ(dropped[0][1].toFloat(), 45.0f);
    EXPECT_FLOAT_EQ(dropped[0][2].toFloat(), 60.0f);
    EXPECT_EQ(sourceUp.count(), 0);

    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(source, QPoint(5, 5));
    QTest::mouseRelease(source, Qt::LeftButton, {}, source->mapFrom(&s.window, frame->mapTo(&s.window, QPoint(10, 10))));
    EXPECT_EQ(frameDropped.count(), 0);
    EXPECT_EQ(dropped.count(), 1);
    EXPECT_FALSE(source->isDragging());
}

TEST(PlacedWidget, ADragShowsAnOutlineThatKeepsThePressedPointUnderTheMouse)
{
    Surface s;
    auto* source = new LabelBox(s.canvas);
    source->moveTo(150, 150, 1500, 300);
    source->show();
    QObject::connect(source, &PlacedWidget::mouseMoved, source, [source](int button, int, float, float) {
        if (button == PlacedWidget::LeftButton && !source->isDragging())
            source->beginDrag();
    });
    EXPECT_EQ(source->getDragOutline(), nullptr);
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(source, QPoint(5, 5));
    ASSERT_NE(source->getDragOutline(), nullptr);
    EXPECT_TRUE(source->getDragOutline()->isVisible());
    QTest::mouseMove(source, QPoint(40, 30));
    EXPECT_EQ(source->getDragOutline()->geometry(), QRect(source->pos() + QPoint(38, 28), source->size()));
    EXPECT_EQ(source->geometry(), QRect(10, 10, 100, 20)) << "the control itself stays until the drop";
    QTest::mouseRelease(source, Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(source->getDragOutline(), nullptr);
}

TEST(SectionFrame, TakesTheMouseOnlyAlongItsEdgeOnceMouseEventsAreOn)
{
    Surface s;
    auto* page = new PageCanvas(s.canvas);
    page->moveTo(0, 0, 6000, 4000);
    auto* frame = new SectionFrame(s.canvas);
    frame->moveTo(1500, 1500, 3000, 1500);
    page->show();
    frame->show();
    const QPoint edge = frame->geometry().topLeft() + QPoint(1, 20);
    EXPECT_EQ(s.canvas->childAt(edge), page) << "a merely loaded frame";
    frame->setMouseEvents(true);
    EXPECT_EQ(s.canvas->childAt(edge), frame);
    EXPECT_EQ(s.canvas->childAt(frame->geometry().center()), page);
}

TEST(PageCanvas, ReportsPressClickAndTextDropsInTwips)
{
    Surface s;
    auto* page = new PageCanvas(s.canvas);
    page->moveTo(480, 480, 6000, 4000);
    page->setOleDropMode(1);
    page->show();
    QSignalSpy down(page, &PlacedWidget::mouseDown);
    QSignalSpy clicked(page, &PlacedWidget::clicked);
    QSignalSpy dropped(page, &PageCanvas::oleDragDropped);

    QTest::mouseClick(page, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down[0][0].toInt(), PlacedWidget::LeftButton);
    EXPECT_EQ(down[0][1].toInt(), PlacedWidget::ShiftMask);
    EXPECT_FLOAT_EQ(down[0][2].toFloat(), 150.0f);
    EXPECT_FLOAT_EQ(down[0][3].toFloat(), 300.0f);
    EXPECT_EQ(clicked.count(), 1);

    QTest::mouseClick(page, Qt::RightButton, {}, QPoint(10, 20));
    EXPECT_EQ(clicked.count(), 1);

    QMimeData data;
    data.setText(QStringLiteral("customer.name"));
    QDragEnterEvent enter(QPoint(4, 6), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(page, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(4, 6), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(page, &drop);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_FLOAT_EQ(dropped[0][3].toFloat(), 60.0f);
    EXPECT_FLOAT_EQ(dropped[0][4].toFloat(), 90.0f);
}

TEST(SizingHandle, GripDragReportsTheControlsNewRectangleAndLetsClicksThrough)
{
    Surface s;
    s.canvas->setScaleMode(ScaleUnits::Characters);
    auto* label = new LabelBox(s.canvas);
    label->moveTo(10, 5, 10, 2);
    label->show();
    auto* handle = new SizingHandle(s.canvas);
    const float gx = SizingHandle::GripTwips / 120.0f;
    const float gy = SizingHandle::GripTwips / 240.0f;
    handle->moveTo(10 - gx, 5 - gy, 10 + 2 * gx, 2 + 2 * gy);
    handle->attach(label);
    handle->show();
    handle->raise();
    EXPECT_EQ(handle->getAttached(), label);

    // The middle of the label is not covered by the handle.
    const QPoint middle = label->geometry().center();
    EXPECT_EQ(s.canvas->childAt(middle), label);

    QSignalSpy resized(handle, &SizingHandle::resized);
    const QPoint corner(handle->width() - 2, handle->height() - 2);
    // A grip pressed and let go where it was gives the control back unchanged, whatever
    // margin the handle was placed with.
    QTest::mouseClick(handle, Qt::LeftButton, {}, corner);
    ASSERT_EQ(resized.count(), 1);
    EXPECT_FLOAT_EQ(resized[0][2].toFloat(), 10.0f);
    EXPECT_FLOAT_EQ(resized[0][3].toFloat(), 2.0f);
    resized.clear();

    QTest::mousePress(handle, Qt::LeftButton, {}, corner);
    QTest::mouseMove(handle, corner + QPoint(8, 16));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, corner + QPoint(8, 16));
    ASSERT_EQ(resized.count(), 1);
    EXPECT_NEAR(resized[0][0].toFloat(), 10.0f, 1e-4);
    EXPECT_NEAR(resized[0][1].toFloat(), 5.0f, 1e-4);
    EXPECT_NEAR(resized[0][2].toFloat(), 11.0f, 1e-4); // 8 px = 120 twips = one character
    EXPECT_NEAR(resized[0][3].toFloat(), 3.0f, 1e-4);  // 16 px = 240 twips = one row
}

TEST(ValueListCombo, PairsTextsWithValuesAndReportsOnlyUserChoices)
{
    ValueListCombo combo;
    const QList<QPair<QString, qint32>> entries = {{"Slip", 0}, {"Ticket", 1}, {"Double ticket", 2}};
    for (const auto& [text, value] : entries) {
        combo.addEntry(text);
        combo.setItemData(combo.getNewIndex(), value);
    }
    QSignalSpy chosen(&combo, &ValueListCombo::entryChosen);
    EXPECT_EQ(combo.chooseByValue(2), QStringLiteral("Double ticket"));
    EXPECT_EQ(combo.getListIndex(), 2);
    EXPECT_EQ(combo.getItemData(combo.getListIndex()), 2);
    EXPECT_EQ(combo.chooseByValue(7), QString());
    EXPECT_EQ(combo.getListIndex(), -1);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(errorOf([&] { combo.getItemData(3); }), 381);

    combo.clearEntries();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.getNewIndex(), -1);
}

TEST(TextMeasure, CourierNewTenPointsIsOneCharacterCellPerLetter)
{
    EXPECT_DOUBLE_EQ(TextMeasure::widthTwips("Courier New", 10, "X"), 120.0);
    const double line = TextMeasure::heightTwips("Courier New", 10, "X");
    EXPECT_DOUBLE_EQ(line, 225.0);
    EXPECT_DOUBLE_EQ(TextMeasure::widthTwips("Courier New", 10, "XXXX"), 480.0);
    EXPECT_DOUBLE_EQ(TextMeasure::heightTwips("Courier New", 10, "a\nb"), 2 * line);
    // Twice the size: a cell of two by two at font-size code 1.
    EXPECT_DOUBLE_EQ(TextMeasure::widthTwips("Courier New", 20, "X"), 240.0);
}

TEST(PictureBox, LoadsReadablePicturesAndKeepsThePictureOnAFailure)
{
    QTemporaryDir dir;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath("logo.png");
    ASSERT_TRUE(image.save(path));

    PictureBox box;
    EXPECT_TRUE(box.loadPicture(path));
    EXPECT_TRUE(box.hasPicture());
    EXPECT_FALSE(box.loadPicture(dir.filePath("missing.png")));
    EXPECT_TRUE(box.hasPicture());
    EXPECT_TRUE(box.loadPicture(QString()));
    EXPECT_FALSE(box.hasPicture());
}

TEST(PageCanvas, APartRepaintedShowsTheSameGridDotsAsTheWholePage)
{
    Surface s;
    auto* page = new PageCanvas(s.canvas);
    page->moveTo(0, 0, 6000, 4000);
    page->setGridShown(true);
    page->setGridCellWidth(180.0f); // 12 pixels
    page->setGridCellHeight(255.0f); // 17 pixels
    page->show();
    QImage whole(page->size(), QImage::Format_RGB32);
    page->render(&whole);
    for (const QRect& part : {QRect(0, 0, 30, 30), QRect(37, 50, 101, 64), QRect(119, 16, 13, 35)}) {
        QImage drawn(page->size(), QImage::Format_RGB32);
        drawn.fill(Qt::red);
        page->render(&drawn, part.topLeft(), QRegion(part));
        EXPECT_EQ(drawn.copy(part), whole.copy(part)) << part.x() << "," << part.y();
    }
    int dots = 0;
    for (int y = 1; y < whole.height() - 1; ++y)
        for (int x = 1; x < whole.width() - 1; ++x)
            dots += whole.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_EQ(dots, (whole.width() / 12 - (whole.width() % 12 == 0)) * (whole.height() / 17 - (whole.height() % 17 == 0)));
}
