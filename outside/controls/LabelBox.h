#pragma once

#include "PlacedWidget.h"

#include <QFont>

// The platform's label: a caption drawn in a font and a fore colour (VB colour value)
// on a transparent background, with a tool tip. It is a drop target for manual drags.
class LabelBox : public PlacedWidget {
    Q_OBJECT
public:
    explicit LabelBox(QWidget* parent = nullptr);

    QString getCaption() const { return m_caption; }
    void setCaption(const QString& value);
    QString getFontName() const { return m_font.family(); }
    void setFontName(const QString& value);
    float getFontSize() const { return static_cast<float>(m_font.pointSizeF()); }
    // Points; not above 0 is ignored.
    void setFontSize(float points);
    qint32 getForeColor() const { return m_foreColor; }
    void setForeColor(qint32 value);
    QString getToolTipText() const { return toolTip(); }
    void setToolTipText(const QString& value) { setToolTip(value); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QFont m_font;
    qint32 m_foreColor = 0;
};
