#include "PictureBox.h"

#include "ScaleUnits.h"
#include "TextMeasure.h"

#include <QImageReader>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : PlacedWidget(parent), m_font(QStringLiteral("Courier New"))
{
    m_font.setPointSizeF(m_fontSize);
}

float PictureBox::getScaleWidth() const
{
    const double inside = qMax(0.0, getTwipsRect().width() - 2 * borderTwips());
    return static_cast<float>(ScaleUnits::fromTwips(inside, m_scaleMode, true));
}

float PictureBox::getScaleHeight() const
{
    const double inside = qMax(0.0, getTwipsRect().height() - 2 * borderTwips());
    return static_cast<float>(ScaleUnits::fromTwips(inside, m_scaleMode, false));
}

double PictureBox::borderTwips() const
{
    return m_borderStyle == 1 ? ScaleUnits::TwipsPerPixel : 0.0;
}

void PictureBox::setBorderStyle(qint32 value)
{
    m_borderStyle = value;
    update();
}

void PictureBox::setBackColor(qint32 value)
{
    m_backColor = value;
    update();
}

void PictureBox::setForeColor(qint32 value)
{
    m_foreColor = value;
    update();
}

void PictureBox::setFontSize(float points)
{
    if (!(points > 0.0f))
        return;
    m_fontSize = points;
    m_font.setPointSizeF(points);
}

float PictureBox::textWidth(const QString& text) const
{
    const double twips = TextMeasure::widthTwips(m_font.family(), m_fontSize, text);
    return static_cast<float>(ScaleUnits::fromTwips(twips, m_scaleMode, true));
}

float PictureBox::textHeight(const QString& text) const
{
    const double twips = TextMeasure::heightTwips(m_font.family(), m_fontSize, text);
    return static_cast<float>(ScaleUnits::fromTwips(twips, m_scaleMode, false));
}

bool PictureBox::loadPicture(const QString& path)
{
    if (path.isEmpty()) {
        m_picture = QPixmap();
        update();
        return true;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    m_picture = QPixmap::fromImage(image);
    update();
    return true;
}

QColor PictureBox::colorOf(qint32 vbColor)
{
    return QColor(vbColor & 0xFF, (vbColor >> 8) & 0xFF, (vbColor >> 16) & 0xFF);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colorOf(m_backColor));
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
    if (m_borderStyle == 1) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
