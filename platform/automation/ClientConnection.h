#pragma once

#include "RpcEndpoint.h"
#include "Variant.h"

#include <QHash>

#include <functional>
#include <memory>

// The client's side of a connection to an automation server: it sends the calls and hands
// the server's events to the handlers of the objects they are for.
class ClientConnection : public RpcEndpoint, public std::enable_shared_from_this<ClientConnection> {
    Q_OBJECT
public:
    using EventHandler = std::function<void(const QString& name, const VariantList& args)>;

    explicit ClientConnection(std::unique_ptr<LineChannel> channel);

    void setEventHandler(qint64 handle, EventHandler handler);

protected:
    QJsonValue handleRequest(const QString& method, const QJsonValue& params) override;

private:
    QHash<qint64, EventHandler> m_handlers;
};
