#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// A database of movements (SQLite, WAL with a full sync): table Movements (Seq, Id, Body),
// one row per movement in the order stored, Id unique and never empty, Body the movement as
// a JSON object. Every change is one transaction, so two writers never lose each other's
// rows and a failed write (a full disk) leaves the rows of the last change that succeeded.
// An older store was a JSON file ({"movements": [...]}) of the same name with ".json": when
// one lies beside the database it is taken in at open, under an exclusive flock on it, and
// removed. A reason given in error is Portuguese, as the user reads it inside the
// framework's texts.
class MovementStore {
public:
    struct Row {
        qint64 seq = 0;
        QJsonObject movement;
    };
    enum class Added { Stored, AlreadyStored, OtherWithSameId, Failed };

    // A path naming the older JSON form stands for the database beside it.
    explicit MovementStore(const QString& path);
    ~MovementStore();
    MovementStore(const MovementStore&) = delete;
    MovementStore& operator=(const MovementStore&) = delete;

    const QString& path() const { return m_path; }
    // Opens the database, creating it when missing only if asked to (or when an older file
    // is there to take in). False, with the reason in error, when it cannot be opened or is
    // not a store of movements, or when the older file cannot be taken in.
    // An empty file (a store not made yet, or cut short) opened without create is a store
    // with no movements that is left as it is: it takes no movement, and what another
    // program writes into it meanwhile is read once it is opened again.
    bool open(bool create, QString& error);
    bool isOpen() const { return m_db != nullptr || m_blank; }

    // Stores the movement unless the store holds it already; a different movement under the
    // same id is refused.
    Added add(const QJsonObject& movement, QString& error);
    // Stores the movements in one transaction, all or none: one without an id, or another
    // movement under an id already held, refuses them all.
    bool append(const QJsonArray& movements, QString& error);
    // The movements in the order stored.
    bool rows(QList<Row>& rows, QString& error) const;
    bool remove(qint64 seq, QString& error);
    // Closes the database; open opens it again.
    void close();

private:
    bool fail(int code, QString& error) const;
    bool isClosed(QString& error) const;
    bool isBlank(QString& error) const;
    bool exec(const char* sql, QString& error) const;
    bool prepareStatements(QString& error);
    bool takeInOlderFile(QString& error);
    Added insert(const QJsonObject& movement, QString& error);

    QString m_path;
    QString m_olderPath;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_body = nullptr;
    sqlite3_stmt* m_remove = nullptr;
    bool m_blank = false; // opened on an empty file, with no database
};
