#pragma once

#include "Variant.h"

#include <QString>

#include <functional>
#include <memory>

class ClientConnection;

// An object that lives in an automation server, as its client holds it: late-bound calls
// by member name, property puts, events as a callback. Letting go of the last reference
// releases the object in the server.
class RemoteObject {
public:
    using EventHandler = std::function<void(const QString& name, const VariantList& args)>;

    RemoteObject(std::shared_ptr<ClientConnection> connection, qint64 handle, QString progId, int callTimeoutMs,
                 qint64 serverProcessId = 0);
    ~RemoteObject();
    RemoteObject(const RemoteObject&) = delete;
    RemoteObject& operator=(const RemoteObject&) = delete;

    // The member's result; its error as the server raised it (number, source, description).
    // Events that arrive meanwhile reach the handler before the call returns.
    Variant call(const QString& member, const VariantList& args = {});
    // As call, and what the member writes into its by-reference parameters comes back into args.
    Variant callByRef(const QString& member, VariantList& args);
    void put(const QString& property, const Variant& value);

    // One handler for every event of the object; an empty one drops them.
    void setEventHandler(EventHandler handler);

    // Releases the object in the server and ends the connection; later calls raise 91.
    void release();
    bool isReleased() const { return !m_connection; }

    const QString& progId() const { return m_progId; }
    // The process that serves the object, as the server named it when it made the object;
    // 0 when it did not.
    qint64 serverProcessId() const { return m_serverProcessId; }

private:
    std::shared_ptr<ClientConnection> connection() const;

    std::shared_ptr<ClientConnection> m_connection;
    qint64 m_handle;
    QString m_progId;
    int m_callTimeoutMs;
    qint64 m_serverProcessId;
};
