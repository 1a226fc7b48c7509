#include "InstanceLock.h"

#include "PlainFile.h"
#include "PrivateFolder.h"

InstanceLock::InstanceLock(const QString& program)
{
    const QString folder = PrivateFolder::userRuntimeFolder();
    if (folder.isEmpty())
        return;
    m_path = folder + program + QStringLiteral(".lock");
    // The lock's owner is read from the file: reading a pipe in its place would wait for a
    // writer, and what it gave then is no lock.
    if (!PlainFile::isPlainOrMissing(m_path)) {
        qWarning("cannot make the lock file %s: it is not a plain file", qUtf8Printable(m_path));
        return;
    }
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // stale only when its process is gone, never by age
    if (!m_lock->tryLock(0)) {
        m_anotherRunning = m_lock->error() == QLockFile::LockFailedError;
        if (!m_anotherRunning)
            qWarning("cannot make the lock file %s", qUtf8Printable(m_path));
    }
}

InstanceLock::~InstanceLock() = default;
