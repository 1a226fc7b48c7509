#pragma once

#include "ClassRegistry.h"
#include "RpcEndpoint.h"

#include <QEventLoopLocker>

#include <map>
#include <memory>

// The server's side of one client connection: the objects the client created through it,
// by handle, and their events on the way back. When the connection ends (the client let
// go, died, or its input ended) every object it holds is released.
class ServerConnection : public RpcEndpoint {
    Q_OBJECT
public:
    // served: the instancing this transport serves; a single-use connection makes one object.
    ServerConnection(std::unique_ptr<LineChannel> channel, const ClassRegistry& registry, Instancing served,
                     QObject* parent = nullptr);
    ~ServerConnection() override;

    // The error a client gets for a ProgID this server does not make here.
    static constexpr qint32 classNotRegistered = qint32(0x80040154u);

protected:
    QJsonValue handleRequest(const QString& method, const QJsonValue& params) override;
    void becameIdle() override;
    void closedWhenIdle() override;

private:
    class Stub;

    QJsonValue create(const QJsonObject& params);
    QJsonValue call(const QJsonObject& params);
    QJsonValue put(const QJsonObject& params);
    QJsonValue release(const QJsonObject& params);
    std::shared_ptr<Stub> stubFor(const QJsonObject& params) const;
    void releaseAll();

    const ClassRegistry& m_registry;
    Instancing m_served;
    bool m_madeOne = false;
    qint64 m_nextHandle = 1;
    std::map<qint64, std::shared_ptr<Stub>> m_objects;
    // Released stubs may still be on the stack of a waited event: they go when idle.
    QList<std::shared_ptr<Stub>> m_released;
    // The process lives while a connection is open (a client holds or is about to hold an
    // object); windows and other lockers of the program can keep it longer.
    std::unique_ptr<QEventLoopLocker> m_keepAlive;
};
