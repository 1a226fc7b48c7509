#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Tells whether another instance of a program runs for this user: each instance holds a
// lock file "<program>.lock" in the user's private runtime folder for as long as it
// lives, so another user's instance never counts. A lock left by a crashed instance is
// taken over. Without a usable folder no lock is held and no other instance is seen.
class InstanceLock {
public:
    explicit InstanceLock(const QString& program);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool anotherRunning() const { return m_anotherRunning; }
    // Whether this instance holds the lock: not when another does, nor without a folder.
    bool held() const { return m_lock && m_lock->isLocked(); }
    // The lock file's path; empty when there is no usable folder.
    const QString& path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_anotherRunning = false;
};
