#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <sqlite3.h>

// A second connection that holds the queue file's write lock, as another program in a
// write transaction does: the queue's next change waits its busy time-out and fails.
class QueueLock {
public:
    explicit QueueLock(const QString& path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~QueueLock() { sqlite3_close(m_db); }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

private:
    sqlite3* m_db = nullptr;
};
