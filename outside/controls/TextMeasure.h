#pragma once

#include <QString>

// Text extents in twips as the screen shows them: laid out on a 96-dpi device in whole
// pixels of 15 twips, the same on every display. In "Courier New" 10 an "X" is
// 120 twips wide and one 15-pixel line (225 twips) high.
namespace TextMeasure {

// Width of the widest line of the text.
double widthTwips(const QString& family, double points, const QString& text);
// Height of the text's lines, one line for an empty text.
double heightTwips(const QString& family, double points, const QString& text);

} // namespace TextMeasure
