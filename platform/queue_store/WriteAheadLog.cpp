#include "WriteAheadLog.h"

#include <QElapsedTimer>

#include <sqlite3.h>

namespace WriteAheadLog {

int enable(sqlite3* db, int busyTimeoutMs)
{
    constexpr int retryMs = 10;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if ((rc & 0xff) != SQLITE_BUSY || waited.elapsed() >= busyTimeoutMs)
            return rc;
        sqlite3_sleep(retryMs);
    }
}

} // namespace WriteAheadLog
