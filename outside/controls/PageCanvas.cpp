#include "PageCanvas.h"

#include "PictureBox.h"
#include "ScaleUnits.h"

#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

PageCanvas::PageCanvas(QWidget* parent) : PlacedWidget(parent)
{
    // So that oleDragDropped may also be queued or spied on.
    qRegisterMetaType<const QMimeData*>();
    setDragDropTarget(true);
}

void PageCanvas::setGridShown(bool value)
{
    m_gridShown = value;
    update();
}

void PageCanvas::setGridCellWidth(float twips)
{
    if (!(twips > 0.0f))
        return;
    m_cellWidth = twips;
    update();
}

void PageCanvas::setGridCellHeight(float twips)
{
    if (!(twips > 0.0f))
        return;
    m_cellHeight = twips;
    update();
}

void PageCanvas::setBackColor(qint32 value)
{
    m_backColor = value;
    update();
}

void PageCanvas::setOleDropMode(qint32 value)
{
    m_oleDropMode = value;
    setAcceptDrops(value == 1);
}

void PageCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), PictureBox::colorOf(m_backColor));
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_gridShown)
        return;
    const double stepX = m_cellWidth / ScaleUnits::TwipsPerPixel;
    const double stepY = m_cellHeight / ScaleUnits::TwipsPerPixel;
    // Dots closer than two pixels would only grey the page.
    if (stepX < 2.0 || stepY < 2.0)
        return;
    // Only the dots of the part to paint: a long page holds far more than a window shows.
    const QRect area = event->rect();
    const auto firstStep = [](int from, double step) { return std::max(1.0, std::floor(from / step)); };
    const double bottom = std::min<double>(height(), area.bottom() + 1.0);
    const double right = std::min<double>(width(), area.right() + 1.0);
    // One call for them all: a point at a time goes through the painter's state each time.
    QList<QPointF> dots;
    for (double row = firstStep(area.top(), stepY); row * stepY < bottom; ++row)
        for (double column = firstStep(area.left(), stepX); column * stepX < right; ++column)
            dots.append(QPointF(column * stepX, row * stepY));
    painter.drawPoints(dots.constData(), int(dots.size()));
}

// Plain text only: QMimeData::hasText also answers true for file urls.
void PageCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        event->acceptProposedAction();
}

void PageCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        event->acceptProposedAction();
}

void PageCanvas::dropEvent(QDropEvent* event)
{
    const QPointF at = twipsOf(event->position());
    event->acceptProposedAction();
    emit oleDragDropped(event->mimeData(), buttonCode(event->buttons()), shiftCode(event->modifiers()),
                        static_cast<float>(at.x()), static_cast<float>(at.y()));
}
