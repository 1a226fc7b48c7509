#include "QueueStore.h"

#include "PlainFile.h"
#include "PrivateFolder.h"
#include "RaisedError.h"
#include "WriteAheadLog.h"

#include <QFile>
#include <QScopeGuard>

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace {

const QString source = QStringLiteral("QueueStore");

// Puts a prepared statement back to its start however the use ends.
class Reset {
public:
    explicit Reset(sqlite3_stmt* statement) : m_statement(statement) {}
    ~Reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    Reset(const Reset&) = delete;
    Reset& operator=(const Reset&) = delete;

private:
    sqlite3_stmt* m_statement;
};

QString columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
    const int bytes = sqlite3_column_bytes16(statement, column);
    return text ? QString::fromUtf16(text, bytes / 2) : QString(QLatin1String(""));
}

void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    sqlite3_bind_text16(statement, index, text.utf16(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
}

} // namespace

// One write transaction: rolled back unless committed.
class QueueStore::Transaction {
public:
    explicit Transaction(const QueueStore& store) : m_store(store) { m_store.exec("BEGIN IMMEDIATE"); }
    ~Transaction()
    {
        if (!m_done)
            sqlite3_exec(m_store.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        m_store.exec("COMMIT");
        m_done = true;
    }

private:
    const QueueStore& m_store;
    bool m_done = false;
};

QueueStore::QueueStore(const QString& path, int busyTimeoutMs) : m_path(path), m_busyTimeoutMs(busyTimeoutMs)
{
    // SQLite reads a rollback journal it finds beside the file: a pipe there would hold the
    // program waiting for a writer.
    if (!PlainFile::isPlainOrMissing(path + QLatin1String("-journal")))
        fail(SQLITE_IOERR);
    PrivateFolder::makePrivateFile(path); // else SQLite makes it with the default mode
    for (const char* companion : {"-wal", "-shm"}) // SQLite gives them the file's mode
        PrivateFolder::restrictFile(path + QLatin1String(companion));
    const QByteArray file = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    try {
        if (rc != SQLITE_OK)
            fail(rc);
        sqlite3_busy_timeout(m_db, busyTimeoutMs);
        // WAL with a full sync: a commit costs one flush of the log and survives a crash,
        // and a torn write never damages the rows of earlier commits.
        if (const int wal = WriteAheadLog::enable(m_db, busyTimeoutMs); wal != SQLITE_OK)
            fail(wal);
        exec("PRAGMA synchronous=FULL");
        // Only a file without the table is written here: a queue file that another program
        // holds in a write transaction still opens, and its changes wait for it as any do.
        if (!hasSchema()) {
            Transaction t(*this);
            exec("CREATE TABLE IF NOT EXISTS Queue (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "DeliveryDate REAL NOT NULL, Phone TEXT NOT NULL, Message TEXT NOT NULL, DueAt REAL NOT NULL)");
            exec("CREATE INDEX IF NOT EXISTS QueueOrder ON Queue (DueAt, Id)");
            t.commit();
        }
        m_insert = prepare("INSERT INTO Queue (DeliveryDate, Phone, Message, DueAt) VALUES (?, ?, ?, ?)");
        m_earliest = prepare("SELECT Id, Phone, Message, DeliveryDate FROM Queue ORDER BY DueAt, Id LIMIT 1");
        m_remove = prepare("DELETE FROM Queue WHERE Id = ?");
        m_update = prepare("UPDATE Queue SET DeliveryDate = ?, Phone = ?, Message = ?, DueAt = ? WHERE Id = ?");
        m_contains = prepare("SELECT 1 FROM Queue WHERE Id = ?");
        m_counting = prepare("SELECT count(*) FROM Queue");
        m_version = prepare("PRAGMA data_version");
        if (const int rc = recount(); rc != SQLITE_OK)
            fail(rc);
    } catch (...) {
        finalize();
        throw;
    }
}

QueueStore::~QueueStore()
{
    finalize();
}

void QueueStore::finalize()
{
    for (sqlite3_stmt* statement : {m_insert, m_earliest, m_remove, m_update, m_contains, m_counting, m_version})
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

// The version is read before the count: a commit of another connection in between leaves
// a version that is already old, so the next count() reads again.
int QueueStore::recount() const
{
    qint64 version = 0;
    {
        Reset reset(m_version);
        if (const int rc = sqlite3_step(m_version); rc != SQLITE_ROW)
            return rc;
        version = sqlite3_column_int64(m_version, 0);
    }
    Reset reset(m_counting);
    if (const int rc = sqlite3_step(m_counting); rc != SQLITE_ROW)
        return rc;
    m_count = static_cast<qint32>(qMin<qint64>(sqlite3_column_int64(m_counting, 0), std::numeric_limits<qint32>::max()));
    m_dataVersion = version;
    return SQLITE_OK;
}

qint32 QueueStore::count() const
{
    // Another program that changed the file (one editing it by hand, say) changed its data
    // version; this connection's own changes leave it as it was and keep the count exact.
    qint64 version = m_dataVersion;
    {
        Reset reset(m_version);
        if (sqlite3_step(m_version) == SQLITE_ROW)
            version = sqlite3_column_int64(m_version, 0);
    }
    if (version != m_dataVersion)
        recount(); // a file that does not answer keeps the last count
    return m_count;
}

void QueueStore::fail(int code) const
{
    qint32 number = 75;
    QString text = QStringLiteral("Path/File access error");
    switch (code & 0xff) {
    case SQLITE_FULL:
        number = 61;
        text = QStringLiteral("Disk full");
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        number = 70;
        text = QStringLiteral("Permission denied");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        number = 70;
        text = QStringLiteral("File in use");
        break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        number = 321;
        text = QStringLiteral("Invalid file format");
        break;
    default:
        break;
    }
    const char* detail = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    throw RaisedError(number, source, QStringLiteral("%1: %2 (%3)").arg(text, m_path, QString::fromUtf8(detail)));
}

sqlite3_stmt* QueueStore::prepare(const char* sql) const
{
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    return statement;
}

bool QueueStore::hasSchema() const
{
    sqlite3_stmt* schema = prepare("SELECT count(*) FROM sqlite_master "
                                   "WHERE (type = 'table' AND name = 'Queue') OR (type = 'index' AND name = 'QueueOrder')");
    const int step = sqlite3_step(schema);
    const qint64 found = sqlite3_column_int64(schema, 0);
    sqlite3_finalize(schema);
    if (step != SQLITE_ROW)
        fail(step);
    return found == 2;
}

void QueueStore::exec(const char* sql) const
{
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

double QueueStore::timeline(double oleDate)
{
    const double day = std::trunc(oleDate);
    return day + std::fabs(oleDate - day);
}

void QueueStore::validate(const QueueRow& row)
{
    if (row.phone.size() > phoneSize)
        throw RaisedError(phoneTooLong, source,
                          QStringLiteral("The phone number is longer than %1 characters").arg(phoneSize));
    if (!std::isfinite(row.deliveryDate))
        throw RaisedError::vb(VbError::InvalidProcedureCall, source);
}

void QueueStore::validateAll(const QList<QueueRow>& rows, qint64 existing)
{
    if (existing + rows.size() > std::numeric_limits<qint32>::max())
        throw RaisedError::vb(VbError::Overflow, source);
    for (const QueueRow& row : rows)
        validate(row);
}

QueueRow QueueStore::readRow(sqlite3_stmt* statement)
{
    QueueRow row;
    row.id = sqlite3_column_int64(statement, 0);
    row.phone = columnText(statement, 1);
    row.message = columnText(statement, 2);
    row.deliveryDate = sqlite3_column_double(statement, 3);
    return row;
}

std::optional<QueueRow> QueueStore::earliest() const
{
    Reset reset(m_earliest);
    const int rc = sqlite3_step(m_earliest);
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW)
        fail(rc);
    return readRow(m_earliest);
}

bool QueueStore::contains(qint64 id) const
{
    Reset reset(m_contains);
    sqlite3_bind_int64(m_contains, 1, id);
    const int rc = sqlite3_step(m_contains);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(rc);
    return rc == SQLITE_ROW;
}

QList<QueueRow> QueueStore::rows() const
{
    sqlite3_stmt* all = prepare("SELECT Id, Phone, Message, DeliveryDate FROM Queue ORDER BY DueAt, Id");
    QList<QueueRow> result;
    result.reserve(m_count);
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW)
        result.append(readRow(all));
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE)
        fail(rc);
    return result;
}

QList<qint64> QueueStore::insertRows(const QList<QueueRow>& rows)
{
    QList<qint64> ids;
    ids.reserve(rows.size());
    for (const QueueRow& row : rows) {
        Reset reset(m_insert);
        sqlite3_bind_double(m_insert, 1, row.deliveryDate);
        bindText(m_insert, 2, row.phone);
        bindText(m_insert, 3, row.message);
        sqlite3_bind_double(m_insert, 4, timeline(row.deliveryDate));
        const int rc = sqlite3_step(m_insert);
        if (rc != SQLITE_DONE)
            fail(rc);
        ids.append(sqlite3_last_insert_rowid(m_db));
    }
    return ids;
}

QList<qint64> QueueStore::insert(const QList<QueueRow>& rows)
{
    validateAll(rows, m_count);
    Transaction t(*this);
    const QList<qint64> ids = insertRows(rows);
    t.commit();
    m_count += static_cast<qint32>(rows.size());
    return ids;
}

bool QueueStore::update(const QueueRow& row)
{
    return update(row, m_busyTimeoutMs);
}

bool QueueStore::update(const QueueRow& row, int busyTimeoutMs)
{
    validate(row);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    const auto patience = qScopeGuard([this] { sqlite3_busy_timeout(m_db, m_busyTimeoutMs); });
    Transaction t(*this);
    {
        Reset reset(m_update);
        sqlite3_bind_double(m_update, 1, row.deliveryDate);
        bindText(m_update, 2, row.phone);
        bindText(m_update, 3, row.message);
        sqlite3_bind_double(m_update, 4, timeline(row.deliveryDate));
        sqlite3_bind_int64(m_update, 5, row.id);
        const int rc = sqlite3_step(m_update);
        if (rc != SQLITE_DONE)
            fail(rc);
    }
    if (sqlite3_changes(m_db) == 0)
        return false;
    t.commit();
    return true;
}

bool QueueStore::remove(qint64 id)
{
    return remove(id, m_busyTimeoutMs);
}

bool QueueStore::remove(qint64 id, int busyTimeoutMs)
{
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    const auto patience = qScopeGuard([this] { sqlite3_busy_timeout(m_db, m_busyTimeoutMs); });
    Transaction t(*this);
    {
        Reset reset(m_remove);
        sqlite3_bind_int64(m_remove, 1, id);
        const int rc = sqlite3_step(m_remove);
        if (rc != SQLITE_DONE)
            fail(rc);
    }
    const int removed = sqlite3_changes(m_db);
    if (removed == 0)
        return false; // nothing written: the transaction simply ends
    t.commit();
    m_count -= removed;
    return true;
}

qint32 QueueStore::removeAll()
{
    Transaction t(*this);
    exec("DELETE FROM Queue");
    const int removed = sqlite3_changes(m_db);
    t.commit();
    m_count = 0;
    return removed;
}

void QueueStore::replaceAll(const QList<QueueRow>& rows)
{
    validateAll(rows, 0);
    Transaction t(*this);
    exec("DELETE FROM Queue");
    insertRows(rows);
    t.commit();
    m_count = static_cast<qint32>(rows.size());
}
