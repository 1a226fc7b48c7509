#pragma once

#include "PlacedWidget.h"

#include <QPointer>

// A frame of eight grips around the attached control. The owner places it one grip
// size outside the control on every side; dragging a grip stretches the frame, and the
// release reports the rectangle the control is to take (resized, in the container's
// scale mode): the control's own rectangle with the dragged edges moved as far as the
// mouse went, so a release without a move reports the control unchanged. Only the grips
// take the mouse: the attached control stays clickable.
class SizingHandle : public PlacedWidget {
    Q_OBJECT
public:
    // Grip size in twips.
    static constexpr float GripTwips = 90.0f;

    explicit SizingHandle(QWidget* parent = nullptr);

    bool getActive() const { return m_active; }
    void setActive(bool value) { m_active = value; }
    float getGripSize() const { return GripTwips; }
    // The smallest width and height a drag leaves the control, in grip sizes.
    void setMinimumWidthFactor(float value) { m_minWidthFactor = qMax(0.0f, value); }
    void setMinimumHeightFactor(float value) { m_minHeightFactor = qMax(0.0f, value); }

    void attach(PlacedWidget* control) { m_attached = control; }
    // Nothing before the first attach, or after the control went away.
    PlacedWidget* getAttached() const { return m_attached; }

signals:
    void resized(float left, float top, float width, float height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void twipsRectChanged() override;

private:
    enum Edge { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };
    QList<QRect> gripRects() const;
    int edgesAt(const QPoint& local) const;

    bool m_active = false;
    float m_minWidthFactor = 0.0f;
    float m_minHeightFactor = 0.0f;
    QPointer<PlacedWidget> m_attached;
    int m_dragEdges = None;
    QPointF m_pressGlobal;
    QRectF m_pressTwips;
    QRectF m_pressObjectTwips;
};
