#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

// What every control on a form offers its container: Left, Top, Width and Height in the
// container's scale mode (kept in twips, so no unit change loses a fraction), Move,
// ZOrder, Visible, Tag, the mouse events with VB button and shift codes, and the manual
// drag: beginDrag lets the pressed control follow no further mouse events until the
// button comes up, and the control under the mouse then receives dragDropped when it
// is a drop target. While the drag runs, an outline of the control's size follows the
// mouse, keeping the point that was pressed under it.
class PlacedWidget : public QWidget {
    Q_OBJECT
public:
    // VB mouse button codes and shift flags.
    static constexpr int LeftButton = 1;
    static constexpr int RightButton = 2;
    static constexpr int MiddleButton = 4;
    static constexpr int ShiftMask = 1;
    static constexpr int CtrlMask = 2;
    static constexpr int AltMask = 4;

    explicit PlacedWidget(QWidget* parent = nullptr);
    ~PlacedWidget() override;

    // The scale mode of the parent (IScaleContainer), twips for any other parent.
    qint32 getContainerScaleMode() const;

    float getLeft() const;
    void setLeft(float value);
    float getTop() const;
    void setTop(float value);
    float getWidth() const;
    void setWidth(float value);
    float getHeight() const;
    void setHeight(float value);
    // VB Move: the four values in the container's scale mode.
    void moveTo(float left, float top, float width, float height);

    QRectF getTwipsRect() const { return m_twips; }
    void setTwipsRect(const QRectF& twips);

    // ZOrder 0 and 1.
    void bringToFront() { raise(); }
    void sendToBack() { lower(); }

    // The Visible property as set, whatever the parents' visibility.
    bool getVisible() const { return !isHidden(); }

    QString getTag() const { return m_tag; }
    void setTag(const QString& value) { m_tag = value; }

    bool isDragDropTarget() const { return m_dragDropTarget; }
    void setDragDropTarget(bool value) { m_dragDropTarget = value; }

    void beginDrag();
    bool isDragging() const { return m_dragging; }
    // The outline shown while a drag runs; nullptr otherwise.
    QWidget* getDragOutline() const { return m_dragOutline; }

    // Twips relative to this widget of a point in its own pixels.
    static QPointF twipsOf(const QPointF& localPixels);
    static int buttonCode(Qt::MouseButtons buttons);
    static int shiftCode(Qt::KeyboardModifiers modifiers);

signals:
    // x and y in twips relative to this control.
    void mouseDown(int button, int shift, float x, float y);
    void mouseMoved(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);
    // A left press and release inside the control, after mouseUp.
    void clicked();
    // A manual drag of source ended over this control; x and y in twips relative to it.
    void dragDropped(PlacedWidget* source, float x, float y);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The geometry changed in twips; the widget's pixels already follow.
    virtual void twipsRectChanged() {}

private:
    void applyPixels();
    void endDrag(const QPointF& globalPos);
    void removeDragOutline();

    QRectF m_twips;
    QString m_tag;
    bool m_dragDropTarget = false;
    bool m_dragging = false;
    QPointF m_pressPixels;
    QPointer<QWidget> m_dragOutline;
};
