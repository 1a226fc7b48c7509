#include "SizingHandle.h"

#include "ScaleUnits.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

SizingHandle::SizingHandle(QWidget* parent) : PlacedWidget(parent) {}

QList<QRect> SizingHandle::gripRects() const
{
    const int g = ScaleUnits::twipsToPixels(GripTwips);
    const int w = width();
    const int h = height();
    const int midX = (w - g) / 2;
    const int midY = (h - g) / 2;
    return {QRect(0, 0, g, g),         QRect(midX, 0, g, g),         QRect(w - g, 0, g, g),
            QRect(0, midY, g, g),      QRect(w - g, midY, g, g),     QRect(0, h - g, g, g),
            QRect(midX, h - g, g, g),  QRect(w - g, h - g, g, g)};
}

int SizingHandle::edgesAt(const QPoint& local) const
{
    static const int edges[] = {Left | Top, Top, Right | Top, Left, Right, Left | Bottom, Bottom, Right | Bottom};
    const QList<QRect> grips = gripRects();
    for (qsizetype i = 0; i < grips.size(); ++i)
        if (grips[i].contains(local))
            return edges[i];
    return None;
}

void SizingHandle::twipsRectChanged()
{
    QRegion mask;
    for (const QRect& grip : gripRects())
        mask += grip;
    setMask(mask);
}

void SizingHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    for (const QRect& grip : gripRects()) {
        painter.fillRect(grip, Qt::white);
        painter.drawRect(grip.adjusted(0, 0, -1, -1));
    }
}

void SizingHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragEdges = edgesAt(event->position().toPoint());
    m_pressGlobal = event->globalPosition();
    m_pressTwips = getTwipsRect();
    m_pressObjectTwips = m_attached ? m_attached->getTwipsRect()
                                    : m_pressTwips.adjusted(GripTwips, GripTwips, -GripTwips, -GripTwips);
}

void SizingHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragEdges == None)
        return;
    const QPointF delta = twipsOf(event->globalPosition() - m_pressGlobal);
    const double grip = GripTwips;
    const double minWidth = 2 * grip + m_minWidthFactor * grip;
    const double minHeight = 2 * grip + m_minHeightFactor * grip;
    double left = m_pressTwips.left();
    double top = m_pressTwips.top();
    double right = m_pressTwips.right();
    double bottom = m_pressTwips.bottom();
    if (m_dragEdges & Left)
        left = qMin(left + delta.x(), right - minWidth);
    if (m_dragEdges & Right)
        right = qMax(right + delta.x(), left + minWidth);
    if (m_dragEdges & Top)
        top = qMin(top + delta.y(), bottom - minHeight);
    if (m_dragEdges & Bottom)
        bottom = qMax(bottom + delta.y(), top + minHeight);
    setTwipsRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

void SizingHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragEdges == None || event->button() != Qt::LeftButton)
        return;
    mouseMoveEvent(event);
    m_dragEdges = None;
    const QRectF now = getTwipsRect();
    const QRectF inner = m_pressObjectTwips.adjusted(now.left() - m_pressTwips.left(), now.top() - m_pressTwips.top(),
                                                     now.right() - m_pressTwips.right(),
                                                     now.bottom() - m_pressTwips.bottom());
    const qint32 mode = getContainerScaleMode();
    emit resized(static_cast<float>(ScaleUnits::fromTwips(inner.x(), mode, true)),
                 static_cast<float>(ScaleUnits::fromTwips(inner.y(), mode, false)),
                 static_cast<float>(ScaleUnits::fromTwips(inner.width(), mode, true)),
                 static_cast<float>(ScaleUnits::fromTwips(inner.height(), mode, false)));
}
