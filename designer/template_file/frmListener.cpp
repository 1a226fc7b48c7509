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

frmListener::frmListener() : moSurface(1, 1, QImage::Format_RGB32)
{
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

const frmListener::Face& frmListener::faceFor(qint32 veFontSize)
{
    auto make = [&] {
        QFont font(QStringLiteral("Courier New"));
        font.setPointSizeF(clsUtilities::instance()->getRealFontSize(veFontSize));
        QFontMetrics metrics(font, &moSurface);
        const int lineHeight = metrics.height();
        const int characterAdvance = advanceOf(veFontSize, metrics, u"X");
        return Face{std::move(metrics), lineHeight, characterAdvance};
    };
    if (veFontSize < 0 || veFontSize >= static_cast<qint32>(moFaces.size())) {
        moOtherFace.emplace(make());
        return *moOtherFace;
    }
    auto& slot = moFaces[static_cast<size_t>(veFontSize)];
    if (!slot)
        slot.emplace(make());
    return *slot;
}

int frmListener::advanceOf(qint32 veFontSize, const QFontMetrics& voMetrics, QStringView vsCharacter)
{
    if (veFontSize < 0 || veFontSize >= static_cast<qint32>(moAdvances.size()))
        return voMetrics.horizontalAdvance(vsCharacter.toString());
    const char32_t key = vsCharacter.size() == 2 ? QChar::surrogateToUcs4(vsCharacter[0], vsCharacter[1])
                                                 : char32_t(vsCharacter[0].unicode());
    auto& known = moAdvances[static_cast<size_t>(veFontSize)];
    auto it = known.constFind(key);
    if (it == known.cend())
        it = known.insert(key, vsCharacter.size() == 2 ? voMetrics.horizontalAdvance(vsCharacter.toString())
                                                       : voMetrics.horizontalAdvance(vsCharacter[0]));
    return *it;
}

void frmListener::calculateTextDimensions(qint32 veFontSize, float& vsngWidth, float& vsngHeight, const QString& vsText,
                                          bool vbRoundUpDown)
{
    const Face& face = faceFor(veFontSize);

    // Lines end at "\n" or "\r\n"; a lone "\r" is part of its line. Measured in place: every
    // control of a template read is measured, most of them on one short line.
    const QStringView text(vsText);
    int widest = 0;
    qsizetype lines = 0;
    for (qsizetype start = 0; start <= text.size(); ++lines) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        const qsizetype next = end < 0 ? text.size() + 1 : end + 1;
        if (end < 0)
            end = text.size();
        else if (end > start && text[end - 1] == QLatin1Char('\r'))
            --end;
        const QStringView line = text.mid(start, end - start);
        int width = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const bool pair = line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate();
            width += advanceOf(veFontSize, face.metrics, line.mid(i, pair ? 2 : 1));
            i += pair ? 1 : 0;
        }
        widest = std::max(widest, width);
        start = next;
    }
    toUnits(widest, static_cast<double>(face.lineHeight) * static_cast<double>(lines), vbRoundUpDown, vsngWidth,
            vsngHeight);
}

void frmListener::toUnits(int vlWidth, double vdHeight, bool vbRoundUpDown, float& vsngWidth, float& vsngHeight) const
{
    vsngHeight = rounded(vdHeight * twipsPerPixel / twipsPerUnit(mlScaleUnit, false), vbRoundUpDown);
    vsngWidth = rounded(vlWidth * twipsPerPixel / twipsPerUnit(mlScaleUnit, true), vbRoundUpDown);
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
    // The character cell is "X" on one line, kept with the face: the unit may change between
    // requests, the pixels of a font-size code do not.
    const Face& face = faceFor(voEvent->getFontSize());
    toUnits(face.characterAdvance, static_cast<double>(face.lineHeight), voEvent->getRoundValuesForCharacter(), width,
            height);
    voEvent->setCharacterWidth(width);
    voEvent->setCharacterHeight(height);
}
