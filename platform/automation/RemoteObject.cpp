#include "RemoteObject.h"

#include "ClientConnection.h"
#include "RaisedError.h"
#include "WireFormat.h"

#include <QJsonArray>
#include <QJsonObject>

RemoteObject::RemoteObject(std::shared_ptr<ClientConnection> connection, qint64 handle, QString progId,
                           int callTimeoutMs, qint64 serverProcessId)
    : m_connection(std::move(connection)), m_handle(handle), m_progId(std::move(progId)), m_callTimeoutMs(callTimeoutMs),
      m_serverProcessId(serverProcessId)
{
}

RemoteObject::~RemoteObject()
{
    // Closing is enough: the server releases whatever a closed connection held.
    if (m_connection) {
        m_connection->setEventHandler(m_handle, {});
        m_connection->close();
    }
}

std::shared_ptr<ClientConnection> RemoteObject::connection() const
{
    if (!m_connection)
        throw RaisedError::vb(VbError::ObjectVariableNotSet);
    return m_connection;
}

Variant RemoteObject::call(const QString& member, const VariantList& args)
{
    VariantList copy = args;
    return callByRef(member, copy);
}

Variant RemoteObject::callByRef(const QString& member, VariantList& args)
{
    const std::shared_ptr<ClientConnection> c = connection(); // outlives a handler that drops us
    const QJsonObject reply =
        c->request(QStringLiteral("call"),
                   QJsonObject{{QStringLiteral("object"), m_handle}, {QStringLiteral("member"), member},
                               {QStringLiteral("args"), WireFormat::toJson(args)}},
                   m_callTimeoutMs)
            .toObject();
    const QJsonArray byRef = reply.value(QStringLiteral("byRef")).toArray();
    for (const QJsonValue& entry : byRef) {
        const QJsonArray pair = entry.toArray();
        const qint64 i = pair.at(0).toInteger(-1);
        if (pair.size() == 2 && i >= 0 && i < args.size())
            args[i] = WireFormat::fromJson(pair.at(1));
    }
    return WireFormat::fromJson(reply.value(QStringLiteral("value")));
}

void RemoteObject::put(const QString& property, const Variant& value)
{
    const std::shared_ptr<ClientConnection> c = connection();
    c->request(QStringLiteral("put"),
               QJsonObject{{QStringLiteral("object"), m_handle}, {QStringLiteral("member"), property},
                           {QStringLiteral("value"), WireFormat::toJson(value)}},
               m_callTimeoutMs);
}

void RemoteObject::setEventHandler(EventHandler handler)
{
    connection()->setEventHandler(m_handle, std::move(handler));
}

void RemoteObject::release()
{
    if (!m_connection)
        return;
    const std::shared_ptr<ClientConnection> c = std::move(m_connection);
    c->setEventHandler(m_handle, {});
    try {
        c->request(QStringLiteral("release"), QJsonObject{{QStringLiteral("object"), m_handle}}, m_callTimeoutMs);
    } catch (const RaisedError&) {
        // A server that is gone has released it already.
    }
    c->close();
}
