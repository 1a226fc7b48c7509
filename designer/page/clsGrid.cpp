#include "clsGrid.h"

#include "IPointSurface.h"
#include "TraceText.h"
#include "frmLog.h"

#include <algorithm>
#include <cmath>

namespace {
// The quotient of a value by a step, taken as the whole count it lies within rounding of:
// a step such as a character in inches or centimetres is no exact binary fraction, so a
// value made as a multiple of it divides back a little above or below the count.
bool nearWhole(float q, float& vWhole)
{
    vWhole = std::nearbyint(q);
    return std::fabs(q - vWhole) <= 1e-5f * std::max(1.0f, std::fabs(vWhole));
}

// The count of steps at or below a value.
float stepsBelow(float value, float step)
{
    const float q = value / step;
    float whole = 0.0f;
    return nearWhole(q, whole) ? whole : std::floor(q);
}

// The count of steps that covers a length: the whole part of the quotient, plus one when a
// remainder is left.
float stepsCovering(float length, float step)
{
    const float q = length / step;
    float whole = 0.0f;
    if (nearWhole(q, whole))
        return whole;
    float n = std::floor(q);
    if (q > n)
        n += 1.0f;
    return n;
}
}

void clsGrid::setHorizontalSpacing(float vsngValue)
{
    if (vsngValue > 0.0f)
        msngHorizontalSpacing = vsngValue;
}

void clsGrid::setHorizontalSpacingInTwips(float vsngValue)
{
    if (vsngValue > 0.0f)
        msngHorizontalSpacingInTwips = vsngValue;
}

void clsGrid::setVerticalSpacing(float vsngValue)
{
    if (vsngValue > 0.0f)
        msngVerticalSpacing = vsngValue;
}

void clsGrid::setVerticalSpacingInTwips(float vsngValue)
{
    if (vsngValue > 0.0f)
        msngVerticalSpacingInTwips = vsngValue;
}

void clsGrid::setTempSpacing(float vsngHorizontal, float vsngVertical)
{
    msngTempHorizontalSpacing = vsngHorizontal > 0.0f ? vsngHorizontal : msngHorizontalSpacing;
    msngTempVerticalSpacing = vsngVertical > 0.0f ? vsngVertical : msngVerticalSpacing;
}

void clsGrid::trace(const char* label, float left, float top, float height, float width)
{
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QString::fromLatin1(label));
    log.addEntry(QStringLiteral("Left=") + traceNumber(left) + QStringLiteral(" Top=") + traceNumber(top) +
                 QStringLiteral(" Height=") + traceNumber(height) + QStringLiteral(" Width=") + traceNumber(width));
    log.endEntryBlock(QString());
}

void clsGrid::snapControlToGrid(float& vsngLeft, float& vsngTop, float& vsngHeight, float& vsngWidth) const
{
    if (!mbSnapToGrid)
        return;
    const float h = horizontalStep();
    const float v = verticalStep();
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("clsGrid.snapControlToGrid()"));
    trace("Before Processing: Values are relative to 0,0 :)", vsngLeft, vsngTop, vsngHeight, vsngWidth);
    vsngLeft = h * stepsBelow(vsngLeft, h);
    vsngTop = v * stepsBelow(vsngTop, v);
    vsngHeight = v * stepsCovering(vsngHeight, v);
    vsngWidth = h * stepsCovering(vsngWidth, h);
    trace("After Processing", vsngLeft, vsngTop, vsngHeight, vsngWidth);
    log.endEntryBlock(QStringLiteral("clsGrid.snapControlToGrid()"));
}

void clsGrid::rescaleControl(float& vsngLeft, float& vsngTop, float& vsngHeight, float& vsngWidth) const
{
    const float h = horizontalStep();
    const float v = verticalStep();
    frmLog& log = frmLog::instance();
    log.startEntryBlock(QStringLiteral("clsGrid.snapControlToGrid()"));
    trace("Before Processing: Values are relative to 0,0 :)", vsngLeft, vsngTop, vsngHeight, vsngWidth);
    vsngLeft = stepsBelow(vsngLeft, h);
    vsngTop = stepsBelow(vsngTop, v);
    vsngHeight = stepsCovering(vsngHeight, v);
    vsngWidth = stepsCovering(vsngWidth, h);
    trace("After Processing", vsngLeft, vsngTop, vsngHeight, vsngWidth);
    log.endEntryBlock(QStringLiteral("clsGrid.snapControlToGrid()"));
}

void clsGrid::plot(IPointSurface& surface, float top, float left, float height, float width, float h, float v)
{
    for (int i = 0; static_cast<float>(i) * h < width; ++i)
        for (int j = 0; static_cast<float>(j) * v < height; ++j)
            surface.pset(left + static_cast<float>(i) * h, top + static_cast<float>(j) * v, 0);
    surface.refresh();
}

void clsGrid::drawYourselfPoints(IPointSurface& vContainer, float vsngTop, float vsngLeft, float vsngHeight,
                                 float vsngWidth) const
{
    plot(vContainer, vsngTop, vsngLeft, vsngHeight, vsngWidth, msngHorizontalSpacing, msngVerticalSpacing);
}

void clsGrid::drawYourselfPointsInTwips(IPointSurface& vContainer, float vsngTop, float vsngLeft, float vsngHeight,
                                        float vsngWidth) const
{
    plot(vContainer, vsngTop, vsngLeft, vsngHeight, vsngWidth, msngHorizontalSpacingInTwips,
         msngVerticalSpacingInTwips);
}
