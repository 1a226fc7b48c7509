#include "frmListener.h"

#include "clsUtilities.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {
// Whole pixels per character at 96 dots per inch, so a Courier New cell is a whole number
// of twips and a text of n characters is exactly n cells wide.
constexpr int dotsPerInch = 96;
constexpr double twipsPerPixel = 1440.0 / dotsPerInch;

double twipsPerUnit(qint32 unit, bool horizontal)
{
    switch (unit) {
    case clsUtilities::UnitCharacters: return horizontal ? 120.0 : 240.0;
    case clsUtilities::UnitInches: return clsUtilities::TwipsPerInch;
    case clsUtilities::UnitCentimetres: return clsUtilities::TwipsPerCentimetre;
    default: return 1.0;
    }
}

float rounded(double value, bool roundUp)
{
    const float single = static_cast<float>(value);
    return roundUp ? std::ceil(single) : single;
}
}

frmListener::frmListener(QWidget* voParent) : QWidget(voParent), moSurface(1, 1, QImage::Format_RGB32)
{
    setWindowTitle(QStringLiteral("Form1"));
    resize(4680 / static_cast<int>(twipsPerPixel), 3195 / static_cast<int>(twipsPerPixel));
    const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
    moSurface.setDotsPerMeterX(dotsPerMetre);
    moSurface.setDotsPerMeterY(dotsPerMetre);
}

void frmListener::setUnit(qint32 veValue)
{
    switch (veValue) {
    case clsUtilities::UnitTwips:
    case clsUtilities::UnitCharacters:
    case clsUtilities::UnitInches:
    case clsUtilities::UnitCentimetres: mlScaleUnit = veValue; break;
    default: break;
    }
}

void frmListener::calculateTextDimensions(qint32 veFontSize, float& vsngWidth, float& vsngHeight, const QString& vsText,
                                          bool vbRoundUpDown)
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(clsUtilities::instance()->getRealFontSize(veFontSize));
    const QFontMetrics metrics(font, &moSurface);

    QString text = vsText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines) {
        int width = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const bool pair = line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate();
            width += pair ? metrics.horizontalAdvance(line.mid(i++, 2)) : metrics.horizontalAdvance(line[i]);
        }
        widest = std::max(widest, width);
    }
    const double height = static_cast<double>(metrics.height()) * static_cast<double>(lines.size());

    vsngHeight = rounded(height * twipsPerPixel / twipsPerUnit(mlScaleUnit, false), vbRoundUpDown);
    vsngWidth = rounded(widest * twipsPerPixel / twipsPerUnit(mlScaleUnit, true), vbRoundUpDown);
}

void frmListener::requestingTextDimensions(const std::shared_ptr<clsEventTemplate>& voEvent)
{
    if (!voEvent)
        return;
    float width = 0;
    float height = 0;
    calculateTextDimensions(voEvent->getFontSize(), width, height, voEvent->getText(), voEvent->getRoundValues());
    voEvent->setX(width);
    voEvent->setY(height);
    calculateTextDimensions(voEvent->getFontSize(), width, height, QStringLiteral("X"),
                            voEvent->getRoundValuesForCharacter());
    voEvent->setCharacterWidth(width);
    voEvent->setCharacterHeight(height);
}
