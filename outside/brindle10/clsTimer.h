#pragma once

#include <QObject>
#include <QTimer>
#include <QElapsedTimer>

// The utility library's timer: while enabled it raises Timer at each interval, with the
// milliseconds since it was enabled.
class clsTimer : public QObject {
    Q_OBJECT
public:
    explicit clsTimer(QObject* parent = nullptr);

    qint32 getInterval() const;
    void setInterval(qint32 milliseconds);
    // The two further settings callers set to 1; kept, with no effect on the timing.
    qint32 getTimerType() const { return m_timerType; }
    void setTimerType(qint32 value) { m_timerType = value; }
    qint32 getResolution() const { return m_resolution; }
    void setResolution(qint32 value) { m_resolution = value; }
    bool getEnabled() const;
    void setEnabled(bool enabled);

signals:
    void Timer(qint32 lMilliseconds);

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint32 m_timerType = 0;
    qint32 m_resolution = 0;
};
