#include "ClientConnection.h"

#include "WireFormat.h"

#include <QJsonArray>
#include <QJsonObject>

ClientConnection::ClientConnection(std::unique_ptr<LineChannel> channel) : RpcEndpoint(std::move(channel)) {}

void ClientConnection::setEventHandler(qint64 handle, EventHandler handler)
{
    if (handler)
        m_handlers.insert(handle, std::move(handler));
    else
        m_handlers.remove(handle);
}

QJsonValue ClientConnection::handleRequest(const QString& method, const QJsonValue& params)
{
    using WireFormat::ProtocolError;
    if (method != QLatin1String("event"))
        throw ProtocolError{WireFormat::Code::MethodNotFound, QStringLiteral("Method not found: %1").arg(method)};
    const QJsonObject p = params.toObject();
    const QJsonValue name = p.value(QStringLiteral("event"));
    const QJsonValue args = p.value(QStringLiteral("args"));
    if (!name.isString() || !(args.isUndefined() || args.isArray()))
        throw ProtocolError{WireFormat::Code::InvalidParams, QStringLiteral("Invalid params: an event has a name and an args array")};
    const VariantList values = WireFormat::fromJson(args.toArray());
    // The handler may let go of its object and so of this connection.
    const std::shared_ptr<ClientConnection> keep = shared_from_this();
    const EventHandler handler = m_handlers.value(p.value(QStringLiteral("object")).toInteger(-1));
    if (handler)
        handler(name.toString(), values);
    return QJsonValue::Null;
}
