#pragma once

#include "CommMessage.h"

#include <QByteArray>
#include <QString>

#include <memory>

// What a client hands a server: one JSON object
//   {"phone": "+351...", "text": "...", "deliveryDate": "2024-05-01T10:00:00",
//    "origin": "...", "logIfSuccessful": true}
// phone and text required (text at most 160 characters), the rest optional (now, the
// server's origin, false). The result is stamped, ready for the manager.
namespace InboundMessage {

constexpr int maxTextLength = 160;

std::shared_ptr<CommMessage> parse(const QByteArray& json, const QString& defaultOrigin, QString& error);

}
