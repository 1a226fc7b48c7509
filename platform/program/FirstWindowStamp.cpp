#include "FirstWindowStamp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWindow>

#include <chrono>
#include <unistd.h>

FirstWindowStamp::FirstWindowStamp(QString path) : QObject(QCoreApplication::instance()), m_path(std::move(path)) {}

void FirstWindowStamp::installIfAsked()
{
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty() || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(new FirstWindowStamp(path));
}

bool FirstWindowStamp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Expose)
        return false;
    const auto* window = qobject_cast<QWindow*>(watched);
    if (!window || !window->isExposed())
        return false;
    // Shown means painted: the window takes its expose (and draws) before the reading.
    watched->event(event);
    // steady_clock is CLOCK_MONOTONIC: the measuring process reads the same clock.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    QFile stamp(m_path);
    if (stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        stamp.write(QByteArray::number(qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count())));
    stamp.close();
    // Nothing after the first window is measured: no teardown either.
    ::_exit(0);
}
