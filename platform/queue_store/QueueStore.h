#pragma once

#include "QueueRow.h"

#include <QList>
#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// The SMS queue file: an SQLite database holding the rows (DeliveryDate, Phone, Message)
// in queue order, earliest delivery first and equal times in the order they were stored.
// Every change is one transaction, so the file always holds the rows as they were after
// the last change that succeeded; a failed change raises and leaves file and store as
// they were. Errors: 61 disk full, 70 permission denied or file in use (a file another
// process keeps busy past the busy timeout), 321 not a queue file, 75 any other file
// failure; a phone number over 25 characters is refused before anything is written.
// The file (and SQLite's files beside it) are the user's only: made 0600, and an older one
// that others could read is restricted when it is opened.
class QueueStore {
public:
    static constexpr qsizetype phoneSize = 25;
    static constexpr qint32 phoneTooLong = static_cast<qint32>(0x80040E21u);
    // How long a change waits for another process that holds the file (one ending, say).
    static constexpr int defaultBusyTimeoutMs = 5000;

    // Opens the file, or creates it with an empty queue when it does not exist. An existing
    // queue file opens also while another process holds it in a write transaction.
    explicit QueueStore(const QString& path, int busyTimeoutMs = defaultBusyTimeoutMs);
    ~QueueStore();
    QueueStore(const QueueStore&) = delete;
    QueueStore& operator=(const QueueStore&) = delete;

    // The rows in the file, also after another program's connection changed it.
    qint32 count() const;
    int busyTimeoutMs() const { return m_busyTimeoutMs; }
    std::optional<QueueRow> earliest() const;
    QList<QueueRow> rows() const; // in queue order
    bool contains(qint64 id) const;

    // Stores the rows in one transaction, all or none; their ids are ignored. The ids
    // given to them, in their order.
    QList<qint64> insert(const QList<QueueRow>& rows);
    // Writes the row's fields over the stored row of its id, keeping its place among rows
    // of equal delivery; false when no row has this id.
    bool update(const QueueRow& row);
    // The same, waiting at most busyTimeoutMs for a file another process holds.
    bool update(const QueueRow& row, int busyTimeoutMs);
    // False when no row has this id.
    bool remove(qint64 id);
    // The same, waiting at most busyTimeoutMs for a file another process holds.
    bool remove(qint64 id, int busyTimeoutMs);
    // The number of rows removed.
    qint32 removeAll();
    // The queue afterwards holds exactly these rows; one transaction.
    void replaceAll(const QList<QueueRow>& rows);

    // Raises what insert would raise for this row.
    static void validate(const QueueRow& row);
    // OLE dates as a line that sorts as time runs: before 1899-12-30 the fraction counts
    // forward from the day's start although the stored value is negative.
    static double timeline(double oleDate);

private:
    class Transaction;

    sqlite3* m_db = nullptr;
    QString m_path;
    // Exact after this connection's own changes; read again once another connection's
    // commit has changed the file's data version.
    mutable qint32 m_count = 0;
    mutable qint64 m_dataVersion = 0;
    int m_busyTimeoutMs;

    bool hasSchema() const;
    sqlite3_stmt* prepare(const char* sql) const;
    void exec(const char* sql) const;
    [[noreturn]] void fail(int code) const;
    QList<qint64> insertRows(const QList<QueueRow>& rows);
    // Reads the row count and the data version it belongs to; SQLite's result code (the last
    // count stays unless it is SQLITE_OK).
    int recount() const;
    void finalize();
    static void validateAll(const QList<QueueRow>& rows, qint64 existing);
    static QueueRow readRow(sqlite3_stmt* statement);

    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_earliest = nullptr;
    sqlite3_stmt* m_remove = nullptr;
    sqlite3_stmt* m_update = nullptr;
    sqlite3_stmt* m_contains = nullptr;
    sqlite3_stmt* m_counting = nullptr;
    sqlite3_stmt* m_version = nullptr;
};
