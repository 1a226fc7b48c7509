#pragma once

#include "PlacedWidget.h"

// The outline of one section. Border style 0 draws nothing, 1 a solid outline in the
// border colour (VB colour value). It is no drop target; it reports the mouse only
// once mouse events are on, so a frame that is merely loaded stays out of the way, and
// only on a thin band along its edge: a press inside the section reaches what lies
// below it, the page.
class SectionFrame : public PlacedWidget {
    Q_OBJECT
public:
    // Width of the band along the edge that takes the mouse, in pixels.
    static constexpr int EdgeBand = 4;

    explicit SectionFrame(QWidget* parent = nullptr);

    qint32 getBorderColor() const { return m_borderColor; }
    void setBorderColor(qint32 value) { m_borderColor = value; }
    qint32 getBorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint32 value) { m_borderStyle = value; }
    bool getMouseEvents() const { return m_mouseEvents; }
    void setMouseEvents(bool value);
    // Repaints after a change of outline or position.
    void refresh() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void twipsRectChanged() override;

private:
    qint32 m_borderColor = 0;
    qint32 m_borderStyle = 0;
    bool m_mouseEvents = false;
};
