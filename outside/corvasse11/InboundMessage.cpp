#include "InboundMessage.h"

#include "CommGlobal.h"
#include "DeviceText.h"
#include "DialNumber.h"
#include "LocalTime.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

std::shared_ptr<CommMessage> InboundMessage::parse(const QByteArray& json, const QString& defaultOrigin,
                                                   QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        error = QStringLiteral("not a JSON object");
        return nullptr;
    }
    const QJsonObject o = doc.object();
    auto message = std::make_shared<CommMessage>();
    // A phone may come as a JSON number: its digits. A fraction or a negative number is no
    // phone.
    const QJsonValue phone = o.value("phone");
    const qint64 digits = phone.toInteger(-1);
    message->Phone = phone.isDouble() && digits >= 0 ? QString::number(digits) : phone.toString().trimmed();
    message->Text = o.value("text").toString();
    message->Origin = o.value("origin").toString(defaultOrigin);
    message->LogIfSuccessful = o.value("logIfSuccessful").toBool(false);
    if (message->Phone.isEmpty() || message->Text.trimmed().isEmpty()) {
        error = QStringLiteral("phone and text are required");
        return nullptr;
    }
    // Queued, it would only fail at every attempt after the client was told it was taken.
    if (!DialNumber::of(message->Phone)) {
        error = QStringLiteral("the phone number is not a number the device can dial");
        return nullptr;
    }
    if (!DeviceText::isSendable(message->Text)) {
        error = QStringLiteral("the text holds a control character the device cannot send");
        return nullptr;
    }
    // JSON may escape half of a surrogate pair ("\ud800"): no device nor window can show it.
    for (const auto& [field, value] : { std::pair { "text", &message->Text }, std::pair { "origin", &message->Origin } }) {
        if (!value->isValidUtf16()) {
            error = QStringLiteral("the %1 is not valid Unicode").arg(QLatin1String(field));
            return nullptr;
        }
    }
    if (message->Text.size() > maxTextLength) {
        error = QStringLiteral("text longer than %1 characters").arg(maxTextLength);
        return nullptr;
    }
    if (o.contains("deliveryDate")) {
        const QDateTime given = LocalTime::fromIsoText(o.value("deliveryDate").toString());
        if (!given.isValid()) {
            error = QStringLiteral("deliveryDate is not an ISO 8601 date and time");
            return nullptr;
        }
        // A time with an offset ("Z", "+01:00") is kept as the local time it stands for: the
        // queue and log windows and the queue file show and keep every delivery time in local time.
        message->DeliveryDate = given.toLocalTime();
    } else {
        message->DeliveryDate = QDateTime::currentDateTime();
    }
    CommGlobal::stampMessage(*message, o.value("guardCode").toString());
    if (!CommGlobal::stampIsValid(*message)) {
        error = QStringLiteral("guardCode is missing or not the accepted one");
        return nullptr;
    }
    return message;
}
