#include "PlacedWidget.h"

#include "IScaleContainer.h"
#include "ScaleUnits.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The dotted rectangle that stands for the dragged control; the mouse passes through it.
class DragOutline : public QWidget {
public:
    explicit DragOutline(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setAttribute(Qt::WA_NoSystemBackground, true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(QColor(64, 64, 64), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
};

} // namespace

PlacedWidget::PlacedWidget(QWidget* parent) : QWidget(parent) {}

PlacedWidget::~PlacedWidget()
{
    removeDragOutline();
}

qint32 PlacedWidget::getContainerScaleMode() const
{
    const auto* container = dynamic_cast<const IScaleContainer*>(parentWidget());
    return container ? container->getScaleMode() : ScaleUnits::Twips;
}

float PlacedWidget::getLeft() const
{
    return static_cast<float>(ScaleUnits::fromTwips(m_twips.x(), getContainerScaleMode(), true));
}

void PlacedWidget::setLeft(float value)
{
    QRectF r = m_twips;
    r.moveLeft(ScaleUnits::toTwips(value, getContainerScaleMode(), true));
    setTwipsRect(r);
}

float PlacedWidget::getTop() const
{
    return static_cast<float>(ScaleUnits::fromTwips(m_twips.y(), getContainerScaleMode(), false));
}

void PlacedWidget::setTop(float value)
{
    QRectF r = m_twips;
    r.moveTop(ScaleUnits::toTwips(value, getContainerScaleMode(), false));
    setTwipsRect(r);
}

float PlacedWidget::getWidth() const
{
    return static_cast<float>(ScaleUnits::fromTwips(m_twips.width(), getContainerScaleMode(), true));
}

void PlacedWidget::setWidth(float value)
{
    QRectF r = m_twips;
    r.setWidth(ScaleUnits::toTwips(value, getContainerScaleMode(), true));
    setTwipsRect(r);
}

float PlacedWidget::getHeight() const
{
    return static_cast<float>(ScaleUnits::fromTwips(m_twips.height(), getContainerScaleMode(), false));
}

void PlacedWidget::setHeight(float value)
{
    QRectF r = m_twips;
    r.setHeight(ScaleUnits::toTwips(value, getContainerScaleMode(), false));
    setTwipsRect(r);
}

void PlacedWidget::moveTo(float left, float top, float width, float height)
{
    const qint32 mode = getContainerScaleMode();
    setTwipsRect(QRectF(ScaleUnits::toTwips(left, mode, true), ScaleUnits::toTwips(top, mode, false),
                        ScaleUnits::toTwips(width, mode, true), ScaleUnits::toTwips(height, mode, false)));
}

void PlacedWidget::setTwipsRect(const QRectF& twips)
{
    // A negative extent is no rectangle: VB refuses it, here it collapses to 0.
    m_twips = QRectF(twips.x(), twips.y(), qMax(0.0, twips.width()), qMax(0.0, twips.height()));
    applyPixels();
    twipsRectChanged();
}

void PlacedWidget::applyPixels()
{
    const int left = ScaleUnits::twipsToPixels(m_twips.x());
    const int top = ScaleUnits::twipsToPixels(m_twips.y());
    const int right = ScaleUnits::twipsToPixels(m_twips.x() + m_twips.width());
    const int bottom = ScaleUnits::twipsToPixels(m_twips.y() + m_twips.height());
    setGeometry(left, top, right - left, bottom - top);
}

void PlacedWidget::beginDrag()
{
    m_dragging = true;
    removeDragOutline();
    if (QWidget* container = parentWidget()) {
        m_dragOutline = new DragOutline(container);
        m_dragOutline->setGeometry(geometry());
        m_dragOutline->show();
        m_dragOutline->raise();
    }
}

void PlacedWidget::removeDragOutline()
{
    delete m_dragOutline.data();
}

QPointF PlacedWidget::twipsOf(const QPointF& localPixels)
{
    return {ScaleUnits::pixelsToTwips(localPixels.x()), ScaleUnits::pixelsToTwips(localPixels.y())};
}

int PlacedWidget::buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= LeftButton;
    if (buttons & Qt::RightButton)
        code |= RightButton;
    if (buttons & Qt::MiddleButton)
        code |= MiddleButton;
    return code;
}

int PlacedWidget::shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        code |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        code |= AltMask;
    return code;
}

bool PlacedWidget::event(QEvent* event)
{
    // While a manual drag runs, the source sees no mouse of its own: the release ends it.
    if (m_dragging) {
        if (event->type() == QEvent::MouseMove) {
            if (m_dragOutline) {
                const QPointF at = static_cast<QMouseEvent*>(event)->position();
                m_dragOutline->move((mapToParent(at) - m_pressPixels).toPoint());
            }
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            endDrag(static_cast<QMouseEvent*>(event)->globalPosition());
            return true;
        }
    }
    return QWidget::event(event);
}

void PlacedWidget::endDrag(const QPointF& globalPos)
{
    m_dragging = false;
    removeDragOutline();
    QWidget* top = window();
    QWidget* hit = top->childAt(top->mapFromGlobal(globalPos.toPoint()));
    if (!hit && top->rect().contains(top->mapFromGlobal(globalPos.toPoint())))
        hit = top;
    auto* target = qobject_cast<PlacedWidget*>(hit);
    if (!target || !target->isDragDropTarget())
        return;
    const QPointF at = twipsOf(target->mapFromGlobal(globalPos));
    emit target->dragDropped(this, static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void PlacedWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressPixels = event->position();
    const QPointF at = twipsOf(event->position());
    emit mouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), static_cast<float>(at.x()),
                   static_cast<float>(at.y()));
}

void PlacedWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = twipsOf(event->position());
    emit mouseMoved(buttonCode(event->buttons()), shiftCode(event->modifiers()), static_cast<float>(at.x()),
                    static_cast<float>(at.y()));
}

void PlacedWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = twipsOf(event->position());
    emit mouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), static_cast<float>(at.x()),
                 static_cast<float>(at.y()));
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
