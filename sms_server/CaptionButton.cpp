#include "CaptionButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

CaptionButton::CaptionButton(QWidget* parent)
    : QToolButton(parent)
{
}

int CaptionButton::captionWidth() const
{
    // The style draws the label inside the button's frame and elides beyond it.
    return width() - 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) - 2;
}

QString CaptionButton::shownText() const
{
    const QString caption = text();
    const QFontMetrics metrics = fontMetrics();
    const int available = captionWidth();
    if (metrics.horizontalAdvance(caption) <= available)
        return caption;
    qsizetype best = -1;
    int bestWidth = 0;
    for (qsizetype i = caption.indexOf(QLatin1Char(' ')); i > 0; i = caption.indexOf(QLatin1Char(' '), i + 1)) {
        const int widest = qMax(metrics.horizontalAdvance(caption.left(i)), metrics.horizontalAdvance(caption.mid(i + 1)));
        if (best < 0 || widest < bestWidth) {
            best = i;
            bestWidth = widest;
        }
    }
    if (best < 0)
        return caption;
    return caption.left(best) + QLatin1Char('\n') + caption.mid(best + 1);
}

void CaptionButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
