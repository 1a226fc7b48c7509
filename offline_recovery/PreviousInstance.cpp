#include "PreviousInstance.h"

#include <QDir>
#include <QStandardPaths>

PreviousInstance::PreviousInstance(const QString& name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
    // A lock left by a crashed instance is taken over.
    m_anotherRunning = !m_lock->tryLock(0);
}
