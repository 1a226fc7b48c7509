#include "WireFormat.h"

#include "OleDate.h"

#include <QJsonArray>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace WireFormat {

namespace {

const QString kDate = QStringLiteral("date");
const QString kObject = QStringLiteral("object");

[[noreturn]] void invalid(const QString& what)
{
    throw ProtocolError{Code::InvalidParams, QStringLiteral("Invalid params: %1").arg(what)};
}

QJsonValue number(double d)
{
    if (!std::isfinite(d))
        throw RaisedError::vb(VbError::Overflow);
    return QJsonValue(d);
}

// The double with the float's shortest text, so 0.1f arrives as 0.1 and reads back as the
// same float.
double shortestDouble(float f)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, f).ptr;
    return QByteArray(text, end - text).toDouble();
}

// The year, month, day, hour, minute and second of "yyyy-MM-ddTHH:mm:ss", nothing for any
// other text.
std::optional<std::array<int, 6>> dateParts(QStringView text)
{
    static constexpr char form[] = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != qsizetype(sizeof form - 1))
        return std::nullopt;
    std::array<int, 6> parts{};
    std::size_t part = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (form[i] != 'd') {
            if (c != char16_t(form[i]))
                return std::nullopt;
            ++part;
        } else if (c >= u'0' && c <= u'9') {
            parts[part] = parts[part] * 10 + (c - u'0');
        } else {
            return std::nullopt;
        }
    }
    return parts;
}

Variant dateFrom(const QJsonValue& text)
{
    const std::optional<std::array<int, 6>> parts = text.isString() ? dateParts(text.toString()) : std::nullopt;
    if (!parts)
        invalid(QStringLiteral("a date is \"yyyy-MM-ddTHH:mm:ss\""));
    const auto [year, month, day, hour, minute, second] = *parts;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        invalid(QStringLiteral("no such date: %1").arg(text.toString()));
    const double ole = OleDate::fromDateTime(date, time);
    if (!OleDate::inRange(ole))
        invalid(QStringLiteral("date out of range: %1").arg(text.toString()));
    return Variant::fromDate(ole);
}

} // namespace

QJsonValue toJson(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty: return QJsonObject();
    case VarType::Null: return QJsonValue(QJsonValue::Null);
    case VarType::Boolean: return value.toBool();
    case VarType::Integer:
    case VarType::Long: return QJsonValue(qint64(value.toLong()));
    case VarType::Single: return number(shortestDouble(value.toSingle()));
    case VarType::Double: return number(value.toDouble());
    case VarType::Date: {
        // Written from its date and its time of day: a date whose time the local clock skips
        // when summer time begins is no local moment, and would be written as no text at all.
        const double ole = value.toDate();
        return QJsonObject{{kDate, OleDate::toDate(ole).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T')
                                       + OleDate::toTime(ole).toString(QStringLiteral("HH:mm:ss"))}};
    }
    case VarType::String: return value.toString();
    case VarType::Array: return toJson(value.toArray());
    case VarType::Object:
        if (value.isNothing())
            return QJsonObject{{kObject, QJsonValue(QJsonValue::Null)}};
        throw RaisedError::vb(VbError::TypeMismatch);
    case VarType::Variant: break;
    }
    throw RaisedError::vb(VbError::TypeMismatch);
}

Variant fromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return Variant::null();
    case QJsonValue::Bool: return Variant(value.toBool());
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (d == std::trunc(d) && d >= std::numeric_limits<qint32>::min() && d <= std::numeric_limits<qint32>::max())
            return Variant(static_cast<qint32>(d));
        return Variant(d);
    }
    case QJsonValue::String: return Variant(value.toString());
    case QJsonValue::Array: return Variant(fromJson(value.toArray()));
    case QJsonValue::Object: {
        const QJsonObject o = value.toObject();
        if (o.isEmpty())
            return Variant();
        if (o.size() == 1 && o.contains(kDate))
            return dateFrom(o.value(kDate));
        if (o.size() == 1 && o.contains(kObject) && o.value(kObject).isNull())
            return Variant::nothing();
        invalid(QStringLiteral("an object is {}, {\"date\": ...} or {\"object\": null}"));
    }
    case QJsonValue::Undefined: break;
    }
    return Variant();
}

QJsonArray toJson(const VariantList& values)
{
    QJsonArray out;
    for (const Variant& v : values)
        out.append(toJson(v));
    return out;
}

VariantList fromJson(const QJsonArray& values)
{
    VariantList out;
    out.reserve(values.size());
    for (const QJsonValue& v : values)
        out.append(fromJson(v));
    return out;
}

QJsonObject errorObject(const RaisedError& error)
{
    const QString message = error.description.isEmpty() ? QStringLiteral("Error %1").arg(error.number) : error.description;
    return QJsonObject{{QStringLiteral("code"), error.number},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("data"), QJsonObject{{QStringLiteral("number"), error.number},
                                                            {QStringLiteral("source"), error.source},
                                                            {QStringLiteral("description"), error.description}}}};
}

QJsonObject errorObject(const ProtocolError& error)
{
    return QJsonObject{{QStringLiteral("code"), error.code}, {QStringLiteral("message"), error.message}};
}

RaisedError raisedFrom(const QJsonValue& error, const QString& fallbackSource)
{
    const QJsonObject o = error.toObject();
    const QJsonObject data = o.value(QStringLiteral("data")).toObject();
    const QJsonValue number = data.value(QStringLiteral("number"));
    if (number.isDouble())
        return RaisedError(static_cast<qint32>(number.toInteger()), data.value(QStringLiteral("source")).toString(),
                           data.value(QStringLiteral("description")).toString());
    return RaisedError(static_cast<qint32>(o.value(QStringLiteral("code")).toInteger()), fallbackSource,
                       o.value(QStringLiteral("message")).toString());
}

} // namespace WireFormat
