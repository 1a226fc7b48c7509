#include "frmListener.h"

#include "clsUtilities.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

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

// What is known of Courier New at one point size on the measuring surface: its line height
// and the advances measured so far. They stay what they are while the installed fonts do,
// so every measurer of the process shares them: each read of a template has a measurer of
// its own, and finding the font and measuring its characters again would cost a small
// read more than all else it measures. Forgotten when the fonts change and when the
// application goes.
class frmListener::SharedFont {
public:
    SharedFont(qreal vdPoints, int vlHeight) : points(vdPoints), height(vlHeight) { latin.fill(unknown); }

    // The process's font at the size, nullptr when there is none yet.
    static std::shared_ptr<SharedFont> of(qreal vdPoints);
    // Made from the metrics and shared from now on.
    static std::shared_ptr<SharedFont> add(qreal vdPoints, const QFontMetrics& voMetrics);

    static constexpr int unknown = -1;
    const qreal points;
    const int height;
    // Advances of U+0000..U+00FF, which templates are nearly all written in, and of the rest.
    std::array<int, 256> latin;
    QHash<char32_t, int> others;

private:
    struct Registry {
        std::vector<std::shared_ptr<SharedFont>> fonts;
        const QCoreApplication* app = nullptr;
    };
    static Registry& registry()
    {
        static Registry known;
        return known;
    }
};

std::shared_ptr<frmListener::SharedFont> frmListener::SharedFont::of(qreal vdPoints)
{
    const Registry& known = registry();
    if (known.app != QCoreApplication::instance())
        return nullptr;
    for (const auto& font : known.fonts)
        if (font->points == vdPoints)
            return font;
    return nullptr;
}

std::shared_ptr<frmListener::SharedFont> frmListener::SharedFont::add(qreal vdPoints, const QFontMetrics& voMetrics)
{
    Registry& known = registry();
    if (known.app != QCoreApplication::instance()) {
        known.fonts.clear();
        known.app = QCoreApplication::instance();
        if (known.app) {
            QObject::connect(known.app, &QObject::destroyed, [] {
                registry().fonts.clear();
                registry().app = nullptr;
            });
            if (auto gui = qobject_cast<const QGuiApplication*>(known.app))
                QObject::connect(gui, &QGuiApplication::fontDatabaseChanged, [] { registry().fonts.clear(); });
        }
    }
    auto font = std::make_shared<SharedFont>(vdPoints, voMetrics.height());
    if (known.app)
        known.fonts.push_back(font);
    return font;
}

QFontMetrics frmListener::makeMetrics(qreal vdPoints) const
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(vdPoints);
    return QFontMetrics(font, &moSurface);
}

frmListener::Font& frmListener::fontFor(qint32 veFontSize)
{
    const bool inTable = veFontSize >= 0 && veFontSize < static_cast<qint32>(moFonts.size());
    Font& slot = inTable ? moFonts[static_cast<size_t>(veFontSize)] : moOtherFont;
    if (inTable && slot.shared)
        return slot;
    const qreal points = clsUtilities::instance()->getRealFontSize(veFontSize);
    slot.metrics.reset();
    slot.shared = inTable ? SharedFont::of(points) : nullptr;
    if (!slot.shared) {
        slot.metrics.emplace(makeMetrics(points));
        slot.shared = inTable ? SharedFont::add(points, *slot.metrics)
                              : std::make_shared<SharedFont>(points, slot.metrics->height());
    }
    return slot;
}

int frmListener::advanceOf(Font& voFont, char32_t vcCharacter)
{
    SharedFont& known = *voFont.shared;
    if (vcCharacter < known.latin.size() && known.latin[vcCharacter] != SharedFont::unknown)
        return known.latin[vcCharacter];
    if (vcCharacter >= known.latin.size())
        if (auto it = known.others.constFind(vcCharacter); it != known.others.cend())
            return *it;
    if (!voFont.metrics)
        voFont.metrics.emplace(makeMetrics(known.points));
    // A character beyond the basic plane, and any of a code out of the table, is measured
    // as a text.
    const int advance = vcCharacter > 0xFFFF || &voFont == &moOtherFont
                            ? voFont.metrics->horizontalAdvance(QString::fromUcs4(&vcCharacter, 1))
                            : voFont.metrics->horizontalAdvance(QChar(char16_t(vcCharacter)));
    if (vcCharacter < known.latin.size())
        known.latin[vcCharacter] = advance;
    else
        known.others.insert(vcCharacter, advance);
    return advance;
}

void frmListener::calculateTextDimensions(qint32 veFontSize, float& vsngWidth, float& vsngHeight, const QString& vsText,
                                          bool vbRoundUpDown)
{
    Font& font = fontFor(veFontSize);

    // Lines end at "\n" or "\r\n"; a lone "\r" is part of its line. Measured in one pass:
    // every control of a template read is measured, most of them on one short line. A "\r"
    // counts once the next character shows it is not the end of its line.
    const char16_t* text = reinterpret_cast<const char16_t*>(vsText.constData());
    const qsizetype size = vsText.size();
    int widest = 0;
    int width = 0;
    int carriageReturn = 0;
    bool afterReturn = false;
    qsizetype lines = 1;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (c == u'\n') {
            widest = std::max(widest, width);
            width = 0;
            afterReturn = false;
            ++lines;
            continue;
        }
        if (afterReturn)
            width += carriageReturn;
        afterReturn = false;
        if (c == u'\r') {
            carriageReturn = advanceOf(font, c);
            afterReturn = true;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1])) {
            width += advanceOf(font, QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            width += advanceOf(font, c);
        }
    }
    if (afterReturn)
        width += carriageReturn;
    widest = std::max(widest, width);
    const double height = static_cast<double>(font.shared->height) * static_cast<double>(lines);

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
    const qint32 fontSize = voEvent->getFontSize();
    const bool round = voEvent->getRoundValuesForCharacter();
    if (!moLastCell || moLastCell->fontSize != fontSize || moLastCell->unit != mlScaleUnit ||
        moLastCell->round != round) {
        calculateTextDimensions(fontSize, width, height, QStringLiteral("X"), round);
        moLastCell = Cell{fontSize, mlScaleUnit, round, width, height};
    }
    voEvent->setCharacterWidth(moLastCell->width);
    voEvent->setCharacterHeight(moLastCell->height);
}
