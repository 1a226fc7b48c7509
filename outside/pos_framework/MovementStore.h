#pragma once

#include <QJsonArray>
#include <QString>

// A file of movements: a JSON object whose "movements" array holds one object per
// movement, each with a unique "id". Written atomically, so a crash keeps the old file.
// A reason given in error is Portuguese, as the user reads it inside the framework's texts.
class MovementStore {
public:
    explicit MovementStore(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    // False, with the reason in error, when the file is missing or not a store, or when a
    // movement has no id.
    bool load(QJsonArray& movements, QString& error) const;
    // Creates the folder when missing.
    bool save(const QJsonArray& movements, QString& error) const;

private:
    QString m_path;
};
