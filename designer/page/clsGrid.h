#pragma once

#include <QtGlobal>

class IPointSurface;

// Rounds control rectangles to a grid: left and top down, height and width up, to
// multiples of the steps. A pair of temporary steps can stand in for the normal ones for
// one snap (set them, switch them on, snap, switch them off).
class clsGrid {
public:
    float getHorizontalSpacing() const { return msngHorizontalSpacing; }
    // Values not greater than 0 are ignored, as by every step setter.
    void setHorizontalSpacing(float vsngValue);
    float getHorizontalSpacingInTwips() const { return msngHorizontalSpacingInTwips; }
    void setHorizontalSpacingInTwips(float vsngValue);
    // A step not greater than 0 takes the current normal step.
    void setTempSpacing(float vsngHorizontal, float vsngVertical);
    bool getUseTempSpacingOnSnapToGrid() const { return mbUseTempSpacing; }
    void setUseTempSpacingOnSnapToGrid(bool vbValue) { mbUseTempSpacing = vbValue; }
    float getTempHorizontalSpacing() const { return msngTempHorizontalSpacing; }
    float getTempVerticalSpacing() const { return msngTempVerticalSpacing; }
    qint32 getDrawStyle() const { return mlDrawStyle; }
    void setDrawStyle(qint32 vValue) { mlDrawStyle = vValue; }
    bool getSnapToGrid() const { return mbSnapToGrid; }
    void setSnapToGrid(bool vbValue) { mbSnapToGrid = vbValue; }
    float getVerticalSpacing() const { return msngVerticalSpacing; }
    void setVerticalSpacing(float vsngValue);
    float getVerticalSpacingInTwips() const { return msngVerticalSpacingInTwips; }
    void setVerticalSpacingInTwips(float vsngValue);

    // Plots the points of the normal (or twips) steps inside the rectangle, then refreshes.
    void drawYourselfPoints(IPointSurface& vContainer, float vsngTop, float vsngLeft, float vsngHeight,
                            float vsngWidth) const;
    void drawYourselfPointsInTwips(IPointSurface& vContainer, float vsngTop, float vsngLeft, float vsngHeight,
                                   float vsngWidth) const;
    // The rectangle in grid steps (counts, not multiples); ignores the snap-to-grid flag.
    void rescaleControl(float& vsngLeft, float& vsngTop, float& vsngHeight, float& vsngWidth) const;
    // Nothing changes while the snap-to-grid flag is off.
    void snapControlToGrid(float& vsngLeft, float& vsngTop, float& vsngHeight, float& vsngWidth) const;

private:
    float horizontalStep() const { return mbUseTempSpacing ? msngTempHorizontalSpacing : msngHorizontalSpacing; }
    float verticalStep() const { return mbUseTempSpacing ? msngTempVerticalSpacing : msngVerticalSpacing; }
    static void plot(IPointSurface& surface, float top, float left, float height, float width, float h, float v);
    static void trace(const char* label, float left, float top, float height, float width);

    bool mbSnapToGrid = true;
    bool mbUseTempSpacing = false;
    qint32 mlDrawStyle = 2;
    float msngHorizontalSpacing = 120.0f;
    float msngHorizontalSpacingInTwips = 120.0f;
    float msngVerticalSpacing = 240.0f;
    float msngVerticalSpacingInTwips = 240.0f;
    float msngTempHorizontalSpacing = 0.0f;
    float msngTempVerticalSpacing = 0.0f;
};
