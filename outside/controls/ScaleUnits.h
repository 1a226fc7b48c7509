#pragma once

#include <QtGlobal>

// The scale modes a container measures its children in (unit codes 1 twips, 4
// characters, 5 inches, 7 centimetres) and the screen's twips per pixel. A character is
// 120 twips across and 240 down in a scale mode, whatever the font.
namespace ScaleUnits {

constexpr qint32 Twips = 1;
constexpr qint32 Characters = 4;
constexpr qint32 Inches = 5;
constexpr qint32 Centimetres = 7;

// Twips on the screen per device-independent pixel (96 per inch).
constexpr double TwipsPerPixel = 15.0;

// Twips of one unit of the scale mode on the given axis; an unknown code counts as twips.
double twipsPerUnit(qint32 scaleMode, bool horizontal);

double toTwips(double value, qint32 scaleMode, bool horizontal);
double fromTwips(double twips, qint32 scaleMode, bool horizontal);

// Whole pixels for a length or position in twips, rounded to the nearest.
int twipsToPixels(double twips);
double pixelsToTwips(double pixels);

} // namespace ScaleUnits
