#pragma once

#include <QLockFile>

#include <memory>

// Tells whether another instance of the tool is running: each instance holds a lock
// file in the user's runtime folder for as long as it lives.
class PreviousInstance {
public:
    explicit PreviousInstance(const QString& name);

    bool anotherRunning() const { return m_anotherRunning; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_anotherRunning = false;
};
