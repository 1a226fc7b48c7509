#include "FrameworkLog.h"

#include <QDateTime>
#include <QDir>

namespace {
QString logFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Verno");
}
}

void FrameworkLog::write(const QString& line)
{
    m_lines.append(line);
    if (!m_file.isOpen()) {
        QDir().mkpath(logFolder());
        m_file.setFileName(logFolder() + QStringLiteral("/PosFramework.log"));
        if (!m_file.open(QIODevice::Append | QIODevice::Text))
            return;
    }
    m_file.write(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' + line.toUtf8() + '\n');
    m_file.flush();
}

void FrameworkLog::teardown()
{
    write(QStringLiteral("log closed"));
    m_file.close();
}
