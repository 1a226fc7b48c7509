#include "ScaleUnits.h"

#include <cmath>

namespace ScaleUnits {

double twipsPerUnit(qint32 scaleMode, bool horizontal)
{
    switch (scaleMode) {
    case Characters:
        return horizontal ? 120.0 : 240.0;
    case Inches:
        return 1440.0;
    case Centimetres:
        return 567.0;
    default:
        return 1.0;
    }
}

double toTwips(double value, qint32 scaleMode, bool horizontal)
{
    return value * twipsPerUnit(scaleMode, horizontal);
}

double fromTwips(double twips, qint32 scaleMode, bool horizontal)
{
    return twips / twipsPerUnit(scaleMode, horizontal);
}

int twipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

double pixelsToTwips(double pixels)
{
    return pixels * TwipsPerPixel;
}

} // namespace ScaleUnits
