#include "HostTexts.h"

#include "JsonFileReading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<HostTexts> HostTexts::read(const QString& path, QString& error)
{
    return readJsonFile(path, error, &HostTexts::parse);
}

std::optional<HostTexts> HostTexts::parse(const QByteArray& json, QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        error = document.isNull() ? parseError.errorString() : QStringLiteral("an object expected");
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    HostTexts result;
    result.languageId = root.value(QStringLiteral("language")).toString();
    if (result.languageId.isEmpty()) {
        error = QStringLiteral("\"language\" must name the language");
        return std::nullopt;
    }
    const QJsonValue texts = root.value(QStringLiteral("texts"));
    if (!texts.isArray()) {
        error = QStringLiteral("\"texts\" must be an array");
        return std::nullopt;
    }
    for (const QJsonValue& entry : texts.toArray()) {
        const QJsonObject text = entry.toObject();
        const QJsonValue id = text.value(QStringLiteral("id"));
        // A text out of place would shift every later id onto another caption.
        if (!id.isDouble() || id.toDouble() != double(result.texts.size()) || !text.value(QStringLiteral("text")).isString()) {
            error = QStringLiteral("text %1 must be {\"id\": %1, \"text\": \"...\"}").arg(result.texts.size());
            return std::nullopt;
        }
        result.texts.append(text.value(QStringLiteral("text")).toString());
    }
    const QJsonValue engine = root.value(QStringLiteral("printEngine"));
    if (!(engine.isUndefined() || engine.isArray())) {
        error = QStringLiteral("\"printEngine\" must be an array of texts");
        return std::nullopt;
    }
    for (const QJsonValue& text : engine.toArray()) {
        if (!text.isString()) {
            error = QStringLiteral("\"printEngine\" must be an array of texts");
            return std::nullopt;
        }
        result.printEngineTexts.append(text.toString());
    }
    return result;
}

const QStringList& HostTexts::languages()
{
    static const QStringList shipped{QStringLiteral("pt"), QStringLiteral("en")};
    return shipped;
}

QString HostTexts::languageFor(const QLocale& locale)
{
    return locale.language() == QLocale::Portuguese ? QStringLiteral("pt") : QStringLiteral("en");
}

QString HostTexts::fileName(const QString& languageId)
{
    return QStringLiteral("texts-%1.json").arg(languageId);
}

Variant HostTexts::asPairs() const
{
    VariantList pairs;
    pairs.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        pairs.append(Variant(VariantList{Variant(QString::number(i)), Variant(texts[i])}));
    return Variant(pairs);
}
