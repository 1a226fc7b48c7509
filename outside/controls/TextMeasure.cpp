#include "TextMeasure.h"

#include "ScaleUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QStringList>

namespace TextMeasure {

namespace {

// A 96-dpi device whatever the screen says, so measures never depend on the display.
const QImage& device()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = qRound(96.0 / 0.0254);
        i.setDotsPerMeterX(dotsPerMetre);
        i.setDotsPerMeterY(dotsPerMetre);
        return i;
    }();
    return image;
}

QFontMetrics metricsOf(const QString& family, double points)
{
    QFont font(family);
    font.setPointSizeF(points > 0.0 ? points : 10.0);
    // Whole-pixel advances, as a screen lays out a fixed-pitch font.
    font.setHintingPreference(QFont::PreferFullHinting);
    return QFontMetrics(font, &device());
}

} // namespace

double widthTwips(const QString& family, double points, const QString& text)
{
    const QFontMetrics metrics = metricsOf(family, points);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return ScaleUnits::pixelsToTwips(widest);
}

double heightTwips(const QString& family, double points, const QString& text)
{
    const QFontMetrics metrics = metricsOf(family, points);
    return ScaleUnits::pixelsToTwips(metrics.height() * (text.count(QLatin1Char('\n')) + 1));
}

} // namespace TextMeasure
