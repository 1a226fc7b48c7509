#pragma once

#include <QPointer>

class PictureBox;
class QScrollBar;

// Scrolls a large picture box (the canvas) inside a smaller one (the viewport) with two
// scroll bars. A bar's value v puts the canvas at inset - v * increment on its axis. The
// owner routes each bar's valueChanged to changedHScrollBarValue / changedVScrollBarValue
// and tells the viewport when the viewport or the canvas changed size; the viewport
// moves the canvas only by setting bar values. Lengths are in the owner's scale units,
// which the owner keeps equal for the window, the viewport and the canvas.
class clsViewport {
public:
    static constexpr float DefaultIncrement = 500.0f;

    // Each bar at the middle of its range, vertical first.
    void centerContainer();
    // Scrolls so that the region's start (canvas coordinates) lies in view; the width
    // and height do not count.
    void showThisRegion(float vsngLeft, float vsngTop, float vsngWidth, float vsngHeight);
    void changedHScrollBarValue(qint16 viValue);
    void changedVScrollBarValue(qint16 viValue);
    // After the canvas changed size: step counts, bars, then centre.
    void resizedContainer();
    // After the viewport changed size: both bars' maximum and enabled state.
    void resizedViewport();
    // An increment is a positive distance: any other value is refused and the previous kept.
    float getHRealIncrement() const { return m_hIncrement; }
    void setHRealIncrement(float vsngValue);
    float getVRealIncrement() const { return m_vIncrement; }
    void setVRealIncrement(float vsngValue);
    // Keeps the four controls and resets both bars (disabled, maximum 0, value 0).
    void init(PictureBox* vpicbViewport, PictureBox* vpicbContainer, QScrollBar* vvsbValue, QScrollBar* vhsbValue);

    qint32 getHStepCount() const { return m_hSteps; }
    qint32 getVStepCount() const { return m_vSteps; }

private:
    // Where a bar at 0 places the canvas start: two units of the scale inside the viewport,
    // but no more than two character cells, or in inches or centimetres a page that fits
    // would get bars and the centring would push its start out of view. The extents count
    // the canvas at rest, with this inset on both sides: its scrolled position must not
    // shrink them, or a canvas grown after a scroll loses its bar.
    float canvasInset(bool vbHorizontal) const;
    static void resetScrollBar(QScrollBar* bar);
    void computeStepCounts();
    void refreshHScrollBar();
    void refreshVScrollBar();
    static void refreshScrollBar(QScrollBar* bar, qint32 steps, float extent, float viewportExtent);
    static void scrollTo(QScrollBar* bar, float start, float visibleStart, float visibleExtent, float increment);

    QPointer<PictureBox> m_canvas;
    QPointer<QScrollBar> m_hBar;
    float m_hIncrement = DefaultIncrement;
    qint32 m_hSteps = 0;
    qint32 m_vSteps = 0;
    float m_vIncrement = DefaultIncrement;
    QPointer<PictureBox> m_viewport;
    QPointer<QScrollBar> m_vBar;
};
