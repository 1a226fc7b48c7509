#pragma once

#include "RaisedError.h"
#include "Variant.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// How values and errors travel in the automation protocol (JSON-RPC 2.0, one object a line):
//   null                          Null
//   {}                            Empty (a left-out trailing argument is Empty as well)
//   true / false                  Boolean
//   number                        Long when integral and within 32 bits, else Double
//   "text"                        String
//   {"date": "yyyy-MM-ddTHH:mm:ss"} Date, local wall-clock time
//   [ ... ]                       Array (arrays and records)
//   {"object": null}              Nothing
// Live objects do not travel.
namespace WireFormat {

// A fault of the protocol itself, answered with a standard JSON-RPC code.
struct ProtocolError {
    int code;
    QString message;
};

namespace Code {
constexpr int ParseError = -32700;
constexpr int InvalidRequest = -32600;
constexpr int MethodNotFound = -32601;
constexpr int InvalidParams = -32602;
}

// RaisedError 13 for a live object, 6 for a number JSON cannot hold.
QJsonValue toJson(const Variant& value);
// ProtocolError InvalidParams for a shape that is no value.
Variant fromJson(const QJsonValue& value);

QJsonArray toJson(const VariantList& values);
VariantList fromJson(const QJsonArray& values);

// The error member of a response: code = number, data = number, source, description.
QJsonObject errorObject(const RaisedError& error);
QJsonObject errorObject(const ProtocolError& error);
// What a caller sees of an error member: the raised error when the data carries one,
// else the code and message with the given source.
RaisedError raisedFrom(const QJsonValue& error, const QString& fallbackSource);

} // namespace WireFormat
