#include "clsViewport.h"

#include "PictureBox.h"
#include "RaisedError.h"
#include "ScaleUnits.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double MaxSteps = 32767.0;

constexpr double InsetUnits = 2.0;

// A step count from an extent: rounded to the nearest, halves to even. A tiny increment
// gives a count beyond a Long, which is held at the largest one.
qint32 stepsFor(float extent, float increment)
{
    const double steps = std::nearbyint(static_cast<double>(extent / increment + 1.0f));
    return steps < static_cast<double>(INT32_MAX) ? static_cast<qint32>(steps) : INT32_MAX;
}

bool isIncrement(float value)
{
    return value > 0.0f && std::isfinite(value);
}

template <class T>
T* required(const QPointer<T>& control)
{
    if (!control)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("clsViewport"));
    return control.data();
}

} // namespace

void clsViewport::init(PictureBox* vpicbViewport, PictureBox* vpicbContainer, QScrollBar* vvsbValue,
                       QScrollBar* vhsbValue)
{
    m_viewport = vpicbViewport;
    m_canvas = vpicbContainer;
    m_vBar = vvsbValue;
    m_hBar = vhsbValue;
    resetScrollBar(required(m_hBar));
    resetScrollBar(required(m_vBar));
}

void clsViewport::resetScrollBar(QScrollBar* bar)
{
    bar->setEnabled(false);
    bar->setMinimum(0);
    bar->setMaximum(0);
    bar->setValue(0);
}

float clsViewport::canvasInset(bool vbHorizontal) const
{
    const qint32 scale = required(m_viewport)->getScaleMode();
    const double cap = InsetUnits * ScaleUnits::twipsPerUnit(ScaleUnits::Characters, vbHorizontal);
    const double twips = std::min(ScaleUnits::toTwips(InsetUnits, scale, vbHorizontal), cap);
    return static_cast<float>(ScaleUnits::fromTwips(twips, scale, vbHorizontal));
}

void clsViewport::changedHScrollBarValue(qint16 viValue)
{
    required(m_canvas)->setLeft(canvasInset(true) - static_cast<float>(viValue) * m_hIncrement);
}

void clsViewport::changedVScrollBarValue(qint16 viValue)
{
    required(m_canvas)->setTop(canvasInset(false) - static_cast<float>(viValue) * m_vIncrement);
}

void clsViewport::setHRealIncrement(float vsngValue)
{
    if (isIncrement(vsngValue))
        m_hIncrement = vsngValue;
}

void clsViewport::setVRealIncrement(float vsngValue)
{
    if (isIncrement(vsngValue))
        m_vIncrement = vsngValue;
}

void clsViewport::computeStepCounts()
{
    PictureBox* canvas = required(m_canvas);
    const auto count = [](float extent, float& increment) {
        qint32 steps = stepsFor(extent, increment);
        // A count beyond 32767 makes a bar value that the Integer routing cannot hold. One
        // enlargement can still round to 32768 (from some 65000 steps on); the next one
        // brings a finite extent below, and a count that is still above is held there.
        for (int pass = 0; pass < 2 && steps > MaxSteps; ++pass) {
            increment = static_cast<float>(steps / MaxSteps) * increment;
            steps = stepsFor(extent, increment);
        }
        return std::min(steps, static_cast<qint32>(MaxSteps));
    };
    m_hSteps = count(canvas->getWidth() + 2.0f * canvasInset(true), m_hIncrement);
    m_vSteps = count(canvas->getHeight() + 2.0f * canvasInset(false), m_vIncrement);
}

void clsViewport::refreshScrollBar(QScrollBar* bar, qint32 steps, float extent, float viewportExtent)
{
    bar->setEnabled(false);
    const float ratio = extent / viewportExtent;
    if (ratio > 1.0f) {
        const qint32 inView = static_cast<qint32>(std::floor(static_cast<float>(steps) / ratio));
        bar->setMaximum(steps - inView);
        // A click in the track turns one view, and the thumb's share of the track is the
        // share of the canvas in view.
        bar->setPageStep(std::max(inView, 1));
        bar->setEnabled(true);
    } else {
        resetScrollBar(bar);
    }
}

void clsViewport::refreshHScrollBar()
{
    PictureBox* canvas = required(m_canvas);
    refreshScrollBar(required(m_hBar), m_hSteps, 2.0f * canvasInset(true) + canvas->getWidth(),
                     required(m_viewport)->getWidth());
}

void clsViewport::refreshVScrollBar()
{
    PictureBox* canvas = required(m_canvas);
    refreshScrollBar(required(m_vBar), m_vSteps, 2.0f * canvasInset(false) + canvas->getHeight(),
                     required(m_viewport)->getHeight());
}

void clsViewport::resizedViewport()
{
    refreshVScrollBar();
    refreshHScrollBar();
}

void clsViewport::resizedContainer()
{
    computeStepCounts();
    resizedViewport();
    centerContainer();
}

void clsViewport::centerContainer()
{
    QScrollBar* vertical = required(m_vBar);
    QScrollBar* horizontal = required(m_hBar);
    vertical->setValue(static_cast<int>(std::floor(vertical->maximum() / 2.0 + 0.5)));
    horizontal->setValue(static_cast<int>(std::floor(horizontal->maximum() / 2.0 + 0.5)));
}

void clsViewport::scrollTo(QScrollBar* bar, float start, float visibleStart, float visibleExtent, float increment)
{
    if (!(visibleStart > start || start > visibleExtent))
        return;
    double value = std::nearbyint(static_cast<double>((start - visibleExtent / 2.0f) / increment) + bar->value());
    value = qBound(0.0, value, static_cast<double>(bar->maximum()));
    bar->setValue(static_cast<int>(value));
}

void clsViewport::showThisRegion(float vsngLeft, float vsngTop, float, float)
{
    PictureBox* canvas = required(m_canvas);
    PictureBox* viewport = required(m_viewport);
    scrollTo(required(m_hBar), canvas->getLeft() + vsngLeft,
             viewport->getLeft() + (viewport->getWidth() - viewport->getScaleWidth()), viewport->getScaleWidth(),
             m_hIncrement);
    scrollTo(required(m_vBar), canvas->getTop() + vsngTop,
             viewport->getTop() + (viewport->getHeight() - viewport->getScaleHeight()), viewport->getScaleHeight(),
             m_vIncrement);
}
