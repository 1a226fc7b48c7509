#include "MovementStore.h"

#include "PrivateFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

bool MovementStore::load(QJsonArray& movements, QString& error) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QFileInfo::exists(m_path) ? QStringLiteral("não foi possível abrir o ficheiro %1").arg(m_path)
                                          : QStringLiteral("o ficheiro %1 não existe").arg(m_path);
        return false;
    }
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject() || !doc.object().value("movements").isArray()) {
        error = QStringLiteral("o ficheiro %1 não é um ficheiro de movimentos").arg(m_path);
        return false;
    }
    const QJsonArray stored = doc.object().value("movements").toArray();
    // A movement is known by its id alone: two without one would pass for one, and the second
    // would leave the offline store as if the central database already held it.
    for (const QJsonValue& movement : stored) {
        if (movement.toObject().value("id").toString().isEmpty()) {
            error = QStringLiteral("o ficheiro %1 tem um movimento sem identificador").arg(m_path);
            return false;
        }
    }
    movements = stored;
    return true;
}

bool MovementStore::save(const QJsonArray& movements, QString& error) const
{
    if (!PrivateFolder::makePathFor(m_path)) {
        error = QStringLiteral("não foi possível criar a pasta do ficheiro %1").arg(m_path);
        return false;
    }
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(QJsonObject{{"movements", movements}}).toJson());
        if (file.commit())
            return true;
    }
    error = QStringLiteral("não foi possível gravar o ficheiro %1").arg(m_path);
    return false;
}
