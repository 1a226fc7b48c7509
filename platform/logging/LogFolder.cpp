#include "LogFolder.h"

#include <QDir>

namespace LogFolder {

QString path()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Verno");
}

QString file(const QString& name)
{
    return path() + QLatin1Char('/') + name;
}

} // namespace LogFolder
