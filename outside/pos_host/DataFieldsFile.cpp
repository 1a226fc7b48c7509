#include "DataFieldsFile.h"

#include "JsonFileReading.h"
#include "OleDate.h"
#include "enumDataFieldType.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

struct TypeName {
    const char* name;
    qint32 type;
};
constexpr TypeName typeNames[] = {
    {"numeric", dftNumeric}, {"date", dftDate}, {"text", dftText}, {"boolean", dftBoolean}};

// The sample value in the field's type; Empty when the JSON value does not give one.
Variant valueOf(const QJsonValue& value, qint32 type)
{
    switch (type) {
    case dftNumeric:
        return value.isDouble() ? Variant(value.toDouble()) : Variant();
    case dftText:
        return value.isString() ? Variant(value.toString()) : Variant();
    case dftBoolean:
        return value.isBool() ? Variant(value.toBool()) : Variant();
    case dftDate: {
        const QString text = value.toString();
        const QDateTime when = QDateTime::fromString(text, Qt::ISODate);
        if (when.isValid() && when.timeSpec() != Qt::LocalTime)
            return Variant::fromDateTime(when);
        // A local date and time is a day and a time of day, read as the text gives them: as a
        // local QDateTime, a time the clock skips when summer time begins is invalid, and a day
        // whose first hour it skips begins at 01:00.
        qsizetype at = text.indexOf(QLatin1Char('T'));
        if (at < 0)
            at = text.indexOf(QLatin1Char(' '));
        const QDate date = QDate::fromString(at < 0 ? text : text.left(at), Qt::ISODate);
        const QTime time = at < 0 ? QTime(0, 0) : QTime::fromString(text.mid(at + 1), Qt::ISODate);
        if (date.isValid() && time.isValid())
            return Variant::fromDate(OleDate::fromDateTime(date, time));
        return when.isValid() ? Variant::fromDateTime(when) : Variant();
    }
    default:
        return {};
    }
}

std::optional<HostDataField> fieldOf(const QJsonValue& entry, QString& error)
{
    const QJsonObject field = entry.toObject();
    HostDataField result;
    result.id = field.value(QStringLiteral("id")).toString();
    if (!entry.isObject() || result.id.isEmpty()) {
        error = QStringLiteral("\"id\" must name the field");
        return std::nullopt;
    }
    const QString typeName = field.value(QStringLiteral("type")).toString();
    for (const TypeName& t : typeNames) {
        if (typeName == QLatin1String(t.name))
            result.type = t.type;
    }
    if (result.type == 0) {
        error = QStringLiteral("\"type\" must be numeric, date, text or boolean");
        return std::nullopt;
    }
    const QJsonValue size = field.value(QStringLiteral("size"));
    const double sizeValue = size.toDouble(-1);
    if (!size.isDouble() || sizeValue < 0 || sizeValue > std::numeric_limits<qint16>::max() || sizeValue != qint16(sizeValue)) {
        error = QStringLiteral("\"size\" must be a whole number from 0 to 32767");
        return std::nullopt;
    }
    result.size = qint16(sizeValue);
    result.value = valueOf(field.value(QStringLiteral("value")), result.type);
    if (result.value.isEmpty()) {
        error = QStringLiteral("\"value\" must be a sample %1").arg(typeName == QLatin1String("date") ? QStringLiteral("date (ISO 8601)") : typeName);
        return std::nullopt;
    }
    const QJsonValue mandatory = field.value(QStringLiteral("mandatory"));
    if (!(mandatory.isUndefined() || mandatory.isBool())) {
        error = QStringLiteral("\"mandatory\" must be true or false");
        return std::nullopt;
    }
    result.mandatory = mandatory.toBool(false);
    return result;
}

} // namespace

std::optional<QList<HostDataField>> DataFieldsFile::read(const QString& path, QString& error)
{
    return readJsonFile(path, error, &DataFieldsFile::parse);
}

std::optional<QList<HostDataField>> DataFieldsFile::parse(const QByteArray& json, QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (document.isNull()) {
        error = QStringLiteral("not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return std::nullopt;
    }
    const QJsonValue fields = document.object().value(QStringLiteral("fields"));
    if (!fields.isArray()) {
        error = QStringLiteral("\"fields\" must be an array of fields");
        return std::nullopt;
    }
    QList<HostDataField> result;
    for (const QJsonValue& entry : fields.toArray()) {
        std::optional<HostDataField> field = fieldOf(entry, error);
        if (!field) {
            const QString id = entry.toObject().value(QStringLiteral("id")).toString();
            error = QStringLiteral("field %1%2: %3")
                        .arg(result.size() + 1)
                        .arg(id.isEmpty() ? QString() : QStringLiteral(" (\"%1\")").arg(id), error);
            return std::nullopt;
        }
        result.append(*field);
    }
    return result;
}
