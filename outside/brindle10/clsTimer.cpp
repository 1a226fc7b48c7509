#include "clsTimer.h"

clsTimer::clsTimer(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { emit Timer(static_cast<qint32>(m_since.isValid() ? m_since.elapsed() : 0)); });
}

qint32 clsTimer::getInterval() const
{
    return m_timer.interval();
}

void clsTimer::setInterval(qint32 milliseconds)
{
    m_timer.setInterval(milliseconds < 0 ? 0 : milliseconds);
}

bool clsTimer::getEnabled() const
{
    return m_timer.isActive();
}

void clsTimer::setEnabled(bool enabled)
{
    if (enabled == m_timer.isActive())
        return;
    if (enabled) {
        m_since.start();
        m_timer.start();
    } else {
        m_timer.stop();
    }
}
