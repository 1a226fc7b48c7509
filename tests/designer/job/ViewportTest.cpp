#include "clsViewport.h"

#include "PictureBox.h"

#include <QScrollBar>

#include <cmath>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The editor's arrangement in twips: a viewport box holding the canvas, two bars routed
// to the viewport as the owner routes them.
struct Arrangement {
    Arrangement()
    {
        viewportBox = new PictureBox(&window);
        canvas = new PictureBox(viewportBox);
        vBar = new QScrollBar(Qt::Vertical, &window);
        hBar = new QScrollBar(Qt::Horizontal, &window);
        QObject::connect(hBar, &QScrollBar::valueChanged, [this](int v) {
            viewport.changedHScrollBarValue(static_cast<qint16>(v));
        });
        QObject::connect(vBar, &QScrollBar::valueChanged, [this](int v) {
            viewport.changedVScrollBarValue(static_cast<qint16>(v));
        });
        viewport.init(viewportBox, canvas, vBar, hBar);
    }
    QWidget window;
    PictureBox* viewportBox;
    PictureBox* canvas;
    QScrollBar* vBar;
    QScrollBar* hBar;
    clsViewport viewport;
};

} // namespace

TEST(Viewport, InitResetsBothBars)
{
    Arrangement a;
    for (QScrollBar* bar : {a.hBar, a.vBar}) {
        EXPECT_FALSE(bar->isEnabled());
        EXPECT_EQ(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), 0);
    }
    EXPECT_FLOAT_EQ(a.viewport.getHRealIncrement(), 500.0f);
    EXPECT_FLOAT_EQ(a.viewport.getVRealIncrement(), 500.0f);
}

TEST(Viewport, StepsMaximumAndCentringOfAWideCanvas)
{
    Arrangement a;
    a.viewportBox->moveTo(0, 0, 5000, 5000);
    a.canvas->moveTo(2, 2, 10000, 3000);
    a.viewport.resizedContainer();

    EXPECT_EQ(a.viewport.getHStepCount(), 21);
    EXPECT_TRUE(a.hBar->isEnabled());
    EXPECT_EQ(a.hBar->maximum(), 11);
    EXPECT_EQ(a.hBar->value(), 6);
    EXPECT_FLOAT_EQ(a.canvas->getLeft(), 2.0f - 6 * 500.0f);

    // 2 x 2 + 3000 fits into 5000: the vertical bar stays off.
    EXPECT_FALSE(a.vBar->isEnabled());
    EXPECT_EQ(a.vBar->maximum(), 0);
    EXPECT_EQ(a.vBar->value(), 0);
}

TEST(Viewport, ACanvasExactlyFillingTheViewportNeedsNoBar)
{
    Arrangement a;
    a.viewportBox->moveTo(0, 0, 5004, 5004);
    a.canvas->moveTo(2, 2, 5000, 5000);
    a.viewport.resizedContainer();
    EXPECT_FALSE(a.hBar->isEnabled());
    EXPECT_EQ(a.hBar->maximum(), 0);
    EXPECT_FALSE(a.vBar->isEnabled());
}

TEST(Viewport, TooManyStepsEnlargeTheIncrementOnce)
{
    Arrangement a;
    a.viewportBox->moveTo(0, 0, 5000, 5000);
    // extent 19999500 / 500 + 1 = 40000 steps
    a.canvas->moveTo(0, 0, 19999500, 1000);
    a.viewport.resizedContainer();
    const float increment = 40000.0f / 32767.0f * 500.0f;
    EXPECT_FLOAT_EQ(a.viewport.getHRealIncrement(), increment);
    EXPECT_EQ(a.viewport.getHStepCount(),
              static_cast<qint32>(std::nearbyint(static_cast<double>(19999500.0f / increment + 1.0f))));
    EXPECT_FLOAT_EQ(a.viewport.getVRealIncrement(), 500.0f);
}

// 70000 steps: one enlargement by 70000 / 32767 still rounds to 32768, and a viewport narrower
// than a step makes that the bar's maximum, a value that an Integer cannot hold.
TEST(Viewport, NoStepCountOrBarValueLeavesTheIntegerRange)
{
    Arrangement a;
    a.viewportBox->moveTo(0, 0, 1000, 5000);
    a.canvas->moveTo(0, 0, 500.0f * 69999 - 4, 1000);
    a.viewport.resizedContainer();
    EXPECT_LE(a.viewport.getHStepCount(), 32767);
    EXPECT_GT(a.viewport.getHStepCount(), 32700);
    ASSERT_LE(a.hBar->maximum(), 32767);
    a.hBar->setValue(a.hBar->maximum());
    EXPECT_LT(a.canvas->getLeft(), 0.0f) << "the far end is in view, not the canvas thrown off to the right";
}

TEST(Viewport, AnIncrementThatIsNoPositiveDistanceIsRefused)
{
    Arrangement a;
    a.viewportBox->moveTo(0, 0, 5000, 5000);
    a.canvas->moveTo(2, 2, 10000, 3000);
    for (float refused : {0.0f, -500.0f, std::nanf(""), INFINITY}) {
        a.viewport.setHRealIncrement(refused);
        a.viewport.setVRealIncrement(refused);
        EXPECT_FLOAT_EQ(a.viewport.getHRealIncrement(), 500.0f) << refused;
        EXPECT_FLOAT_EQ(a.viewport.getVRealIncrement(), 500.0f) << refused;
    }
    a.viewport.resizedContainer();
    EXPECT_EQ(a.viewport.getHStepCount(), 21);
    EXPECT_EQ(a.hBar->maximum(), 11);
    a.viewport.setHRealIncrement(250.0f);
    EXPECT_FLOAT_EQ(a.viewport.getHRealIncrement(), 250.0f);
}

TEST(Viewport, BarValuesPlaceTheCanvas)
{
    Arrangement a;
    a.viewport.setVRealIncrement(240.0f);
    a.viewport.changedHScrollBarValue(3);
    a.viewport.changedVScrollBarValue(4);
    EXPECT_FLOAT_EQ(a.canvas->getLeft(), 2.0f - 1500.0f);
    EXPECT_FLOAT_EQ(a.canvas->getTop(), 2.0f - 960.0f);
}

TEST(Viewport, ShowThisRegionScrollsOnlyForAStartOutsideTheVisibleBand)
{
    Arrangement a;
    a.viewportBox->moveTo(0, 0, 5000, 5000);
    a.canvas->moveTo(2, 2, 20000, 20000);
    a.viewport.resizedContainer();
    const int h = a.hBar->value();
    const int v = a.vBar->value();
    ASSERT_GT(h, 0);

    // Inside the band: nothing, whatever the region's size.
    const float insideX = 1000.0f - a.canvas->getLeft();
    const float insideY = 1000.0f - a.canvas->getTop();
    a.viewport.showThisRegion(insideX, insideY, 100000.0f, 100000.0f);
    EXPECT_EQ(a.hBar->value(), h);
    EXPECT_EQ(a.vBar->value(), v);

    // Left of the band at the scroll start: clamped to 0.
    a.viewport.showThisRegion(0.0f, 0.0f, 0.0f, 0.0f);
    a.hBar->setValue(0);
    a.viewport.showThisRegion(-10000.0f, insideY, 0.0f, 0.0f);
    EXPECT_EQ(a.hBar->value(), 0);

    // Far right: the region's start comes to the middle, or the range's end.
    a.viewport.showThisRegion(19000.0f, insideY, 0.0f, 0.0f);
    EXPECT_EQ(a.hBar->value(), a.hBar->maximum());
    a.hBar->setValue(0);
    a.viewport.showThisRegion(8000.0f, insideY, 0.0f, 0.0f);
    EXPECT_EQ(a.hBar->value(), static_cast<int>(std::nearbyint((8002.0 - 2500.0) / 500.0)));
}

TEST(Viewport, ACanvasGrownAfterAScrollKeepsItsBar)
{
    Arrangement a;
    a.viewportBox->moveTo(0, 0, 5000, 5000);
    a.canvas->moveTo(2, 2, 3000, 10000);
    a.viewport.resizedContainer();
    a.vBar->setValue(a.vBar->maximum());
    ASSERT_LT(a.canvas->getTop(), 0.0f);

    // Taller than before, yet its top now lies far above the viewport.
    a.canvas->moveTo(2, a.canvas->getTop(), 3000, 12000);
    a.viewport.resizedContainer();
    EXPECT_EQ(a.viewport.getVStepCount(), 25);
    EXPECT_TRUE(a.vBar->isEnabled());
    EXPECT_EQ(a.vBar->maximum(), 25 - 10);
}

TEST(Viewport, TheInsetIsTwoUnitsButNeverMoreThanTwoCharacterCells)
{
    // A page of a unit's own size that fits its viewport with room to spare.
    const struct {
        qint32 unit;
        float page, view, left, top;
    } cases[] = {
        {1, 3000, 5000, 2, 2},
        {4, 30, 50, 2, 2},
        {5, 3, 5, 240.0f / 1440, 480.0f / 1440},
        {7, 8, 12, 240.0f / 567, 480.0f / 567},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        Arrangement a;
        a.viewportBox->setScaleMode(c.unit);
        a.canvas->setScaleMode(c.unit);
        a.viewportBox->moveTo(0, 0, c.view, c.view);
        a.canvas->moveTo(0, 0, c.page, c.page);
        a.viewport.resizedContainer();
        a.viewport.changedHScrollBarValue(0);
        a.viewport.changedVScrollBarValue(0);
        EXPECT_FALSE(a.hBar->isEnabled());
        EXPECT_FALSE(a.vBar->isEnabled());
        EXPECT_NEAR(a.canvas->getLeft(), c.left, 1e-3);
        EXPECT_NEAR(a.canvas->getTop(), c.top, 1e-3);
    }
}

// A click in a bar's track turns one view: no part of the canvas is jumped over, and the
// thumb is as long as the part in view.
TEST(Viewport, AClickInTheTrackTurnsOneView)
{
    const struct {
        const char* name;
        float view;
        bool horizontal;
    } cases[] = {
        {"four steps in view, across", 2000, true},
        {"sixteen steps in view, across", 8000, true},
        {"four steps in view, down", 2000, false},
        {"sixteen steps in view, down", 8000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arrangement a;
        a.viewportBox->moveTo(0, 0, c.view, c.view);
        a.canvas->moveTo(2, 2, 40000, 40000);
        a.viewport.resizedContainer();
        QScrollBar* bar = c.horizontal ? a.hBar : a.vBar;
        const auto at = [&] { return c.horizontal ? a.canvas->getLeft() : a.canvas->getTop(); };
        bar->setValue(0);
        const float before = at();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        const float turned = before - at();
        EXPECT_LE(turned, c.view);
        EXPECT_GT(turned, c.view - 500.0f);
        const qint32 steps = c.horizontal ? a.viewport.getHStepCount() : a.viewport.getVStepCount();
        EXPECT_EQ(bar->maximum() + bar->pageStep(), steps) << "the thumb's share of the track is the view's";
    }
}
