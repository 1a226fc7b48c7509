#include "TextMeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <cmath>

namespace TextMeasure {

namespace {

QFont twipsFont(const QString& family, double points)
{
    QFont font(family);
    font.setPixelSize(qMax(1, static_cast<int>(std::lround(points * 20.0))));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

double widthTwips(const QString& family, double points, const QString& text)
{
    const QFontMetricsF metrics(twipsFont(family, points));
    double widest = 0.0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

double heightTwips(const QString& family, double points, const QString& text)
{
    const QFontMetricsF metrics(twipsFont(family, points));
    return metrics.height() * static_cast<double>(text.count(QLatin1Char('\n')) + 1);
}

} // namespace TextMeasure
