#pragma once

struct sqlite3;

// Puts a connection's database in WAL mode. A new file is switched in a write transaction
// that the busy handler does not serve: while another connection writes the file (a second
// program making it at the same moment), SQLite refuses at once, for two such waits could
// deadlock. The switch is tried again until busyTimeoutMs has passed.
namespace WriteAheadLog {

// SQLite's result code.
int enable(sqlite3* db, int busyTimeoutMs);

} // namespace WriteAheadLog
