#include "MovementStore.h"

#include "PrivateFolder.h"
#include "WriteAheadLog.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QHash>

#include <sqlite3.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a change waits for another process that holds the file.
constexpr int busyTimeoutMs = 5000;

QString databasePath(const QString& path)
{
    if (!path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
        return path;
    return path.chopped(5) + QStringLiteral(".db");
}

QString olderPath(const QString& database)
{
    const QFileInfo info(database);
    const QString older = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".json");
    return older == database ? QString() : older;
}

QString text(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// Steps a prepared statement once and puts it back to its start.
int stepOnce(sqlite3_stmt* statement)
{
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

void bind(sqlite3_stmt* statement, int index, const QByteArray& utf8)
{
    sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

QJsonObject parseObject(const QByteArray& json, bool& ok)
{
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    ok = parse.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}

// The older file, locked against a point of sale that writes it: an exclusive flock held
// on the file that is at the path once the lock is granted (a writer may have put a new
// file in its place meanwhile). Only a plain file: a pipe or a device would be waited on,
// or read without end.
class LockedOlderFile {
public:
    explicit LockedOlderFile(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0)
                return;
            struct stat held {}, now {};
            if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
                ::close(fd);
                return;
            }
            if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && ::stat(name.constData(), &now) == 0
                && held.st_ino == now.st_ino && held.st_dev == now.st_dev)
                m_fd = fd;
            else
                ::close(fd);
        }
    }
    ~LockedOlderFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LockedOlderFile(const LockedOlderFile&) = delete;
    LockedOlderFile& operator=(const LockedOlderFile&) = delete;

    bool isLocked() const { return m_fd >= 0; }
    QByteArray readAll() const
    {
        QFile file;
        if (!file.open(m_fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return {};
        return file.readAll();
    }

private:
    int m_fd = -1;
};

} // namespace

MovementStore::MovementStore(const QString& path) : m_path(databasePath(path)), m_olderPath(olderPath(m_path)) {}

MovementStore::~MovementStore()
{
    close();
}

void MovementStore::close()
{
    sqlite3_finalize(m_insert);
    sqlite3_finalize(m_body);
    sqlite3_finalize(m_remove);
    sqlite3_close(m_db);
    m_insert = m_body = m_remove = nullptr;
    m_db = nullptr;
    m_blank = false;
}

bool MovementStore::fail(int code, QString& error) const
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        error = QStringLiteral("o disco está cheio: não foi possível gravar o ficheiro %1").arg(m_path);
        break;
    case SQLITE_ERROR: // the statements are fixed: the file's tables are not a store's
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        error = QStringLiteral("o ficheiro %1 não é um ficheiro de movimentos").arg(m_path);
        break;
    case SQLITE_CANTOPEN:
        error = QStringLiteral("não foi possível abrir o ficheiro %1").arg(m_path);
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        error = QStringLiteral("o ficheiro %1 está ocupado por outro programa").arg(m_path);
        break;
    default:
        error = QStringLiteral("não foi possível gravar o ficheiro %1 (%2)")
                    .arg(m_path, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code)));
        break;
    }
    return false;
}

bool MovementStore::isClosed(QString& error) const
{
    if (m_db || m_blank)
        return false;
    error = QStringLiteral("o ficheiro %1 está fechado").arg(m_path);
    return true;
}

bool MovementStore::isBlank(QString& error) const
{
    if (!m_blank)
        return false;
    error = QStringLiteral("não foi possível gravar o ficheiro %1: está vazio e foi aberto sem o criar").arg(m_path);
    return true;
}

bool MovementStore::exec(const char* sql, QString& error) const
{
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || fail(rc, error);
}

bool MovementStore::open(bool create, QString& error)
{
    close();
    const bool exists = QFileInfo::exists(m_path);
    const bool older = !m_olderPath.isEmpty() && QFileInfo::exists(m_olderPath);
    if (!exists && !create && !older) {
        error = QStringLiteral("o ficheiro %1 não existe").arg(m_path);
        return false;
    }
    const QFileInfo info(m_path);
    // A folder, a pipe or a device: no database file to open (a pipe would be waited on).
    if (exists && !info.isFile()) {
        error = QStringLiteral("não foi possível abrir o ficheiro %1").arg(m_path);
        return false;
    }
    // An empty file is no database yet: opened as one it would be written (the switch to
    // WAL), and SQLite deletes a write-ahead log it finds beside an empty file.
    if (exists && !create && !older && info.size() == 0) {
        m_blank = true;
        return true;
    }
    if (!PrivateFolder::makePathFor(m_path) || !PrivateFolder::makePrivateFile(m_path)) {
        error = QStringLiteral("não foi possível criar o ficheiro %1").arg(m_path);
        return false;
    }
    const QByteArray file = QFile::encodeName(m_path);
    const int rc = sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    bool ok = rc == SQLITE_OK || fail(rc, error);
    if (ok) {
        sqlite3_busy_timeout(m_db, busyTimeoutMs);
        // WAL with a full sync: a commit costs one flush of the log and survives a crash, and
        // a torn write never damages the rows of earlier commits.
        // The table is made also in a file that a failed first open left empty.
        const int wal = WriteAheadLog::enable(m_db, busyTimeoutMs);
        ok = (wal == SQLITE_OK || fail(wal, error)) && exec("PRAGMA synchronous=FULL", error)
            && ((exists && !create && !older) || exec("CREATE TABLE IF NOT EXISTS Movements (Seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "Id TEXT NOT NULL UNIQUE CHECK (Id <> ''), Body TEXT NOT NULL)",
                               error))
            && prepareStatements(error) && (!older || takeInOlderFile(error));
    }
    if (!ok)
        close();
    return ok;
}

bool MovementStore::prepareStatements(QString& error)
{
    const auto prepare = [this](const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
    };
    if (prepare("INSERT INTO Movements (Id, Body) VALUES (?, ?) ON CONFLICT (Id) DO NOTHING", m_insert)
        && prepare("SELECT Body FROM Movements WHERE Id = ?", m_body)
        && prepare("DELETE FROM Movements WHERE Seq = ?", m_remove))
        return true;
    // A database without the table, or a file that is no database at all.
    error = QStringLiteral("o ficheiro %1 não é um ficheiro de movimentos").arg(m_path);
    return false;
}

bool MovementStore::takeInOlderFile(QString& error)
{
    const LockedOlderFile older(m_olderPath);
    if (!older.isLocked()) {
        if (!QFileInfo::exists(m_olderPath))
            return true; // taken in by another process meanwhile
        error = QStringLiteral("não foi possível abrir o ficheiro %1").arg(m_olderPath);
        return false;
    }
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(older.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject() || !doc.object().value("movements").isArray()) {
        error = QStringLiteral("o ficheiro %1 não é um ficheiro de movimentos").arg(m_olderPath);
        return false;
    }
    const QJsonArray movements = doc.object().value("movements").toArray();
    // The same movement written twice is one; two movements under one id would lose one.
    QHash<QString, QJsonObject> byId;
    for (const QJsonValue& value : movements) {
        const QJsonObject movement = value.toObject();
        const QString id = movement.value("id").toString();
        if (id.isEmpty()) {
            error = QStringLiteral("o ficheiro %1 tem um movimento sem identificador").arg(m_olderPath);
            return false;
        }
        const auto seen = byId.constFind(id);
        if (seen != byId.cend() && *seen != movement) {
            error = QStringLiteral("o ficheiro %1 tem dois movimentos diferentes com o identificador %2")
                        .arg(m_olderPath, id);
            return false;
        }
        byId.insert(id, movement);
    }
    if (!append(movements, error))
        return false;
    // Taken in: a kill before the file is gone only takes the same movements in again.
    if (::unlink(QFile::encodeName(m_olderPath).constData()) != 0) {
        error = QStringLiteral("não foi possível apagar o ficheiro %1").arg(m_olderPath);
        return false;
    }
    return true;
}

MovementStore::Added MovementStore::insert(const QJsonObject& movement, QString& error)
{
    const QString id = movement.value("id").toString();
    if (id.isEmpty()) {
        error = QStringLiteral("um movimento sem identificador não pode ser gravado em %1").arg(m_path);
        return Added::Failed;
    }
    const QByteArray key = id.toUtf8();
    bind(m_insert, 1, key);
    bind(m_insert, 2, QJsonDocument(movement).toJson(QJsonDocument::Compact));
    const int rc = stepOnce(m_insert);
    if (rc != SQLITE_DONE) {
        fail(rc, error);
        return Added::Failed;
    }
    if (sqlite3_changes(m_db) == 1)
        return Added::Stored;
    bind(m_body, 1, key);
    const int found = sqlite3_step(m_body);
    bool ok = false;
    const QJsonObject stored = found == SQLITE_ROW ? parseObject(text(m_body, 0).toUtf8(), ok) : QJsonObject();
    sqlite3_reset(m_body);
    sqlite3_clear_bindings(m_body);
    if (found != SQLITE_ROW) {
        fail(found, error);
        return Added::Failed;
    }
    if (ok && stored == movement)
        return Added::AlreadyStored;
    error = QStringLiteral("o ficheiro %1 já tem outro movimento com o identificador %2").arg(m_path, id);
    return Added::OtherWithSameId;
}

MovementStore::Added MovementStore::add(const QJsonObject& movement, QString& error)
{
    if (isClosed(error) || isBlank(error))
        return Added::Failed;
    return insert(movement, error);
}

bool MovementStore::append(const QJsonArray& movements, QString& error)
{
    if (isClosed(error) || isBlank(error))
        return false;
    if (!exec("BEGIN IMMEDIATE", error))
        return false;
    for (const QJsonValue& movement : movements) {
        const Added added = insert(movement.toObject(), error);
        if (added == Added::Failed || added == Added::OtherWithSameId) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (exec("COMMIT", error))
        return true;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool MovementStore::rows(QList<Row>& rows, QString& error) const
{
    if (isClosed(error))
        return false;
    if (m_blank) {
        rows.clear();
        return true;
    }
    sqlite3_stmt* all = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT Seq, Id, Body FROM Movements ORDER BY Seq", -1, &all, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc, error);
    QList<Row> result;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        bool ok = false;
        Row row{sqlite3_column_int64(all, 0), parseObject(text(all, 2).toUtf8(), ok)};
        const QString id = text(all, 1);
        if (!ok) {
            sqlite3_finalize(all);
            error = QStringLiteral("o movimento %1 do ficheiro %2 não é um objecto JSON").arg(id, m_path);
            return false;
        }
        row.movement.insert(QStringLiteral("id"), id);
        result.append(row);
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE)
        return fail(rc, error);
    rows = result;
    return true;
}

bool MovementStore::remove(qint64 seq, QString& error)
{
    if (isClosed(error))
        return false;
    if (m_blank)
        return true; // no row, as for a seq the store does not hold
    sqlite3_bind_int64(m_remove, 1, seq);
    const int rc = stepOnce(m_remove);
    return rc == SQLITE_DONE || fail(rc, error);
}
