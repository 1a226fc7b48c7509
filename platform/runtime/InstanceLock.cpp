#include "InstanceLock.h"

#include "PrivateFolder.h"

InstanceLock::InstanceLock(const QString& program)
{
    const QString folder = PrivateFolder::userRuntimeFolder();
    if (folder.isEmpty())
        return;
    m_path = folder + program + QStringLiteral(".lock");
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // stale only when its process is gone, never by age
    if (!m_lock->tryLock(0)) {
        m_anotherRunning = m_lock->error() == QLockFile::LockFailedError;
        if (!m_anotherRunning)
            qWarning("cannot make the lock file %s", qUtf8Printable(m_path));
    }
}

InstanceLock::~InstanceLock() = default;
