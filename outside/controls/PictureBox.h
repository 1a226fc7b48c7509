#pragma once

#include "IScaleContainer.h"
#include "PlacedWidget.h"

#include <QFont>
#include <QPixmap>

// The platform's picture box: a container with a scale mode for its children, a
// background, an optional single border, a font for measuring text and a picture.
// Colours are VB colour values (&HBBGGRR).
class PictureBox : public PlacedWidget, public IScaleContainer {
    Q_OBJECT
public:
    // The system window-background colour (white).
    static constexpr qint32 WindowBackground = 0xFFFFFF;

    explicit PictureBox(QWidget* parent = nullptr);

    qint32 getScaleMode() const override { return m_scaleMode; }
    // Children keep their place in twips; they are only read in the new mode.
    void setScaleMode(qint32 value) { m_scaleMode = value; }
    // The inside, within the border, in the box's own scale mode.
    float getScaleWidth() const;
    float getScaleHeight() const;

    qint32 getBorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint32 value);
    qint32 getBackColor() const { return m_backColor; }
    void setBackColor(qint32 value);
    qint32 getForeColor() const { return m_foreColor; }
    void setForeColor(qint32 value);

    QString getFontName() const { return m_font.family(); }
    void setFontName(const QString& value) { m_font.setFamily(value); }
    float getFontSize() const { return m_fontSize; }
    // Points; not above 0 is ignored.
    void setFontSize(float points);
    // The text's extent in the box's font, in the box's scale mode.
    float textWidth(const QString& text) const;
    float textHeight(const QString& text) const;

    // An empty path clears the picture; a file that is no readable image answers false
    // and keeps the picture there was.
    bool loadPicture(const QString& path);
    bool hasPicture() const { return !m_picture.isNull(); }

    static QColor colorOf(qint32 vbColor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double borderTwips() const;

    qint32 m_scaleMode = 1;
    qint32 m_borderStyle = 0;
    qint32 m_backColor = WindowBackground;
    qint32 m_foreColor = 0;
    QFont m_font;
    float m_fontSize = 10.0f;
    QPixmap m_picture;
};
