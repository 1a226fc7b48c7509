#include "LocalTime.h"

QDateTime LocalTime::moment(QDate date, QTime time)
{
    QDateTime local(date, time);
    if (local.isValid() || !date.isValid() || !time.isValid())
        return local;
    QDateTime wall(date, QTime(time.hour(), time.minute()), Qt::UTC);
    for (int minutes = 0; minutes < 24 * 60 && !local.isValid(); ++minutes) {
        wall = wall.addSecs(60);
        local = QDateTime(wall.date(), wall.time());
    }
    return local;
}

QDateTime LocalTime::fromIsoText(const QString& text)
{
    const QDateTime given = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (given.isValid())
        return given;
    // A text with an offset is valid whatever the local clock does: this one has none.
    const qsizetype at = text.indexOf(QLatin1Char('T'));
    if (at < 0)
        return given;
    const QDate date = QDate::fromString(text.left(at), Qt::ISODate);
    const QTime time = QTime::fromString(text.mid(at + 1), Qt::ISODateWithMs);
    if (!date.isValid() || !time.isValid())
        return given;
    return moment(date, time);
}
