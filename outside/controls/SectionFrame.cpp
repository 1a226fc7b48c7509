#include "SectionFrame.h"

#include "PictureBox.h"

#include <QPainter>
#include <QRegion>

SectionFrame::SectionFrame(QWidget* parent) : PlacedWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void SectionFrame::setMouseEvents(bool value)
{
    m_mouseEvents = value;
    setAttribute(Qt::WA_TransparentForMouseEvents, !value);
}

void SectionFrame::twipsRectChanged()
{
    const QRegion whole(rect());
    setMask(whole.subtracted(QRegion(rect().adjusted(EdgeBand, EdgeBand, -EdgeBand, -EdgeBand))));
}

void SectionFrame::paintEvent(QPaintEvent*)
{
    if (m_borderStyle != 1)
        return;
    QPainter painter(this);
    painter.setPen(PictureBox::colorOf(m_borderColor));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
