#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// Reads a host's JSON file whole and hands it to parse; any error, of the file or of its
// form, is named after the file's path.
template <class T>
std::optional<T> readJsonFile(const QString& path, QString& error,
                              std::optional<T> (*parse)(const QByteArray&, QString&))
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    std::optional<T> result = parse(file.readAll(), error);
    if (!result)
        error = QStringLiteral("%1: %2").arg(path, error);
    return result;
}
