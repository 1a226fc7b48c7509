#include "clsGrid.h"
#include "IPointSurface.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPointF>

namespace {
struct Rect {
    float left, top, height, width;
};

Rect snapped(const clsGrid& grid, Rect r)
{
    grid.snapControlToGrid(r.left, r.top, r.height, r.width);
    return r;
}
}

TEST(GridTest, SnapsLeftAndTopDownAndSizesUp)
{
    clsGrid grid;
    struct Case {
        Rect in, out;
    } cases[] = {
        {{239, 479.9f, 241, 121}, {120, 240, 480, 240}},
        {{0, 0, 240, 0}, {0, 0, 240, 0}},
        {{-10, -1, 1, 120}, {-120, -240, 240, 120}},
    };
    for (const Case& c : cases) {
        const Rect r = snapped(grid, c.in);
        EXPECT_FLOAT_EQ(r.left, c.out.left);
        EXPECT_FLOAT_EQ(r.top, c.out.top);
        EXPECT_FLOAT_EQ(r.height, c.out.height);
        EXPECT_FLOAT_EQ(r.width, c.out.width);
    }
}

TEST(GridTest, AMultipleOfAStepThatIsNoBinaryFractionStaysWhereItIs)
{
    // A character cell in inches and in centimetres, across and down.
    for (const float step : {120.0f / 1440.0f, 240.0f / 1440.0f, 120.0f / 567.0f, 240.0f / 567.0f}) {
        clsGrid grid;
        grid.setTempSpacing(step, step);
        grid.setUseTempSpacingOnSnapToGrid(true);
        for (int n = 1; n <= 400; ++n) {
            const float multiple = step * static_cast<float>(n);
            const Rect r = snapped(grid, {multiple, multiple, multiple, multiple});
            ASSERT_EQ(r.left, multiple) << "step " << step << " count " << n;
            ASSERT_EQ(r.top, multiple) << "step " << step << " count " << n;
            ASSERT_EQ(r.height, multiple) << "step " << step << " count " << n;
            ASSERT_EQ(r.width, multiple) << "step " << step << " count " << n;
        }
        // A tenth of a step off still goes down for a place and up for a size.
        const float off = step * 7.1f;
        const Rect r = snapped(grid, {off, off, off, off});
        EXPECT_FLOAT_EQ(r.left, step * 7);
        EXPECT_FLOAT_EQ(r.width, step * 8);
        const float under = step * 6.9f;
        EXPECT_FLOAT_EQ(snapped(grid, {under, under, under, under}).left, step * 6);
        EXPECT_FLOAT_EQ(snapped(grid, {under, under, under, under}).width, step * 7);
    }
}

TEST(GridTest, SwitchedOffChangesNothingButRescaleStillConverts)
{
    clsGrid grid;
    grid.setSnapToGrid(false);
    const Rect r = snapped(grid, {239, 479, 241, 121});
    EXPECT_FLOAT_EQ(r.left, 239);
    EXPECT_FLOAT_EQ(r.width, 121);
    float left = 239, top = 479, height = 241, width = 121;
    grid.rescaleControl(left, top, height, width);
    EXPECT_FLOAT_EQ(left, 1);
    EXPECT_FLOAT_EQ(top, 1);
    EXPECT_FLOAT_EQ(height, 2);
    EXPECT_FLOAT_EQ(width, 2);
}

TEST(GridTest, StepSettersRefuseNonPositiveSteps)
{
    clsGrid grid;
    grid.setHorizontalSpacing(0);
    grid.setVerticalSpacing(-5);
    grid.setHorizontalSpacingInTwips(-1);
    EXPECT_FLOAT_EQ(grid.getHorizontalSpacing(), 120);
    EXPECT_FLOAT_EQ(grid.getVerticalSpacing(), 240);
    EXPECT_FLOAT_EQ(grid.getHorizontalSpacingInTwips(), 120);
}

TEST(GridTest, TemporaryStepsStandInOnlyWhileSwitchedOn)
{
    clsGrid grid;
    grid.setTempSpacing(96, 0);
    EXPECT_FLOAT_EQ(grid.getTempHorizontalSpacing(), 96);
    EXPECT_FLOAT_EQ(grid.getTempVerticalSpacing(), 240);
    grid.setUseTempSpacingOnSnapToGrid(true);
    EXPECT_FLOAT_EQ(snapped(grid, {100, 0, 0, 100}).left, 96);
    EXPECT_FLOAT_EQ(snapped(grid, {100, 0, 0, 100}).width, 192);
    grid.setUseTempSpacingOnSnapToGrid(false);
    EXPECT_FLOAT_EQ(snapped(grid, {100, 0, 0, 100}).left, 0);
    EXPECT_FLOAT_EQ(snapped(grid, {100, 0, 0, 100}).width, 120);
}

TEST(GridTest, PlotsEveryPointInsideTheRectangle)
{
    struct Surface : IPointSurface {
        void pset(float x, float y, qint32) override { points << QPointF(x, y); }
        void refresh() override { ++refreshes; }
        QList<QPointF> points;
        int refreshes = 0;
    } surface;
    clsGrid grid;
    grid.drawYourselfPoints(surface, 10, 5, 480, 241);
    // x at 5, 125, 245; y at 10, 250
    EXPECT_EQ(surface.points.size(), 6);
    EXPECT_EQ(surface.points.last(), QPointF(245, 250));
    EXPECT_EQ(surface.refreshes, 1);
}
