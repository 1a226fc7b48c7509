#pragma once

#include "CommMessage.h"

#include <QByteArray>
#include <QString>

#include <memory>

// What a client hands a server: one JSON object
//   {"phone": "+351...", "text": "...", "guardCode": "...", "deliveryDate": "2024-05-01T10:00:00",
//    "origin": "...", "logIfSuccessful": true}
// phone (a text, or a whole number as a JSON number, that the device can dial: see
// DialNumber), text (at most 160 characters) and the guard code the library accepts
// required, the rest optional (now, the server's origin, false). The result is stamped with
// the client's guard code, ready for the manager; a wrong code, an undialable phone or a
// text the device cannot send (DeviceText) is refused here. The manager itself takes any phone: the message dialog queues it as typed.
namespace InboundMessage {

constexpr int maxTextLength = 160;

std::shared_ptr<CommMessage> parse(const QByteArray& json, const QString& defaultOrigin, QString& error);

}
