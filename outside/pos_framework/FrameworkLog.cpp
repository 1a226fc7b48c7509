#include "FrameworkLog.h"

#include "LogFolder.h"

#include <QDateTime>

void FrameworkLog::write(const QString& line)
{
    m_lines.append(line);
    RotatingFile(LogFolder::file(QStringLiteral("PosFramework.log")))
        .append(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' + line.toUtf8() + '\n');
}

void FrameworkLog::teardown()
{
    write(QStringLiteral("log closed"));
}
