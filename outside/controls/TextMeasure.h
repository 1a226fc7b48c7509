#pragma once

#include <QString>

// Text extents in twips, independent of the screen: the font is laid out at one pixel
// per twip (a point is 20 twips), so the result is the same on every display.
namespace TextMeasure {

// Width of the widest line of the text.
double widthTwips(const QString& family, double points, const QString& text);
// Height of the text's lines, one line for an empty text.
double heightTwips(const QString& family, double points, const QString& text);

} // namespace TextMeasure
