#include "MovementStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

bool MovementStore::load(QJsonArray& movements, QString& error) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject() || !doc.object().value("movements").isArray()) {
        error = QStringLiteral("not a movement store");
        return false;
    }
    movements = doc.object().value("movements").toArray();
    return true;
}

bool MovementStore::save(const QJsonArray& movements, QString& error) const
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        error = QStringLiteral("cannot create the folder of %1").arg(m_path);
        return false;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    file.write(QJsonDocument(QJsonObject{{"movements", movements}}).toJson());
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
