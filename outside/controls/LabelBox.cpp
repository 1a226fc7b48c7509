#include "LabelBox.h"

#include "PictureBox.h"

#include <QPainter>

LabelBox::LabelBox(QWidget* parent) : PlacedWidget(parent), m_font(QStringLiteral("Courier New"))
{
    m_font.setPointSizeF(10.0);
    setDragDropTarget(true);
}

void LabelBox::setCaption(const QString& value)
{
    m_caption = value;
    update();
}

void LabelBox::setFontName(const QString& value)
{
    m_font.setFamily(value);
    update();
}

void LabelBox::setFontSize(float points)
{
    if (!(points > 0.0f))
        return;
    m_font.setPointSizeF(points);
    update();
}

void LabelBox::setForeColor(qint32 value)
{
    m_foreColor = value;
    update();
}

void LabelBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(PictureBox::colorOf(m_foreColor));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_caption);
}
