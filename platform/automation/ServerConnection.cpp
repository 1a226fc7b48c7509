#include "ServerConnection.h"

#include "LogCategories.h"
#include "WireFormat.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

using WireFormat::ProtocolError;

namespace {

const QString kObject = QStringLiteral("object");
const QString kMember = QStringLiteral("member");
const QString kArgs = QStringLiteral("args");
const QString kValue = QStringLiteral("value");

[[noreturn]] void invalidParams(const QString& why)
{
    throw ProtocolError{WireFormat::Code::InvalidParams, QStringLiteral("Invalid params: %1").arg(why)};
}

QString textParam(const QJsonObject& params, const QString& name)
{
    const QJsonValue v = params.value(name);
    if (!v.isString())
        invalidParams(QStringLiteral("\"%1\" must be text").arg(name));
    return v.toString();
}

} // namespace

// One object as one connection holds it, and the sink of its events.
class ServerConnection::Stub : public Dispatch::EventSink {
public:
    Stub(ServerConnection* connection, qint64 handle, std::shared_ptr<Dispatch> object)
        : m_connection(connection), m_handle(handle), object(std::move(object))
    {
        this->object->addEventSink(this);
    }
    ~Stub() override { object->removeEventSink(this); }

    void dispatchEvent(Dispatch&, const QString& name, const VariantList& args, bool wait) override
    {
        // Nothing of this stub is touched after the send: the client may release it meanwhile.
        const QPointer<ServerConnection> connection = m_connection;
        if (!connection || !connection->isOpen())
            return;
        try {
            const QJsonObject params{{kObject, m_handle}, {QStringLiteral("event"), name}, {kArgs, WireFormat::toJson(args)}};
            if (wait)
                connection->request(QStringLiteral("event"), params);
            else
                connection->notify(QStringLiteral("event"), params);
        } catch (...) {
            // As with a connection point: the raiser goes on whatever the sink did.
            const RaisedError e = RaisedError::current();
            qCWarning(lcAutomation, "event %s not handled: %s", qUtf8Printable(name), e.what());
        }
    }

private:
    QPointer<ServerConnection> m_connection;
    qint64 m_handle;

public:
    const std::shared_ptr<Dispatch> object;
};

ServerConnection::ServerConnection(std::unique_ptr<LineChannel> channel, const ClassRegistry& registry,
                                   Instancing served, QObject* parent)
    : RpcEndpoint(std::move(channel), parent), m_registry(registry), m_served(served),
      m_keepAlive(std::make_unique<QEventLoopLocker>())
{
}

ServerConnection::~ServerConnection()
{
    releaseAll();
}

QJsonValue ServerConnection::handleRequest(const QString& method, const QJsonValue& params)
{
    if (!params.isObject())
        invalidParams(QStringLiteral("named parameters expected"));
    const QJsonObject p = params.toObject();
    if (method == QLatin1String("create"))
        return create(p);
    if (method == QLatin1String("call"))
        return call(p);
    if (method == QLatin1String("put"))
        return put(p);
    if (method == QLatin1String("release"))
        return release(p);
    throw ProtocolError{WireFormat::Code::MethodNotFound, QStringLiteral("Method not found: %1").arg(method)};
}

QJsonValue ServerConnection::create(const QJsonObject& params)
{
    const QString progId = textParam(params, QStringLiteral("progId"));
    const ClassRegistry::Class* c = m_registry.find(progId);
    // A single-use factory is gone once it has made its object.
    if (!c || c->instancing != m_served || !c->create || (m_served == Instancing::SingleUse && m_madeOne))
        throw RaisedError(classNotRegistered, progId, QStringLiteral("Class not registered"));
    std::shared_ptr<Dispatch> object = c->create();
    if (!object)
        throw RaisedError(classNotRegistered, progId, QStringLiteral("Class not registered"));
    m_madeOne = true;
    const qint64 handle = m_nextHandle++;
    m_objects.emplace(handle, std::make_shared<Stub>(this, handle, std::move(object)));
    // The server names its process, so a client can tell when it has ended.
    return QJsonObject{{kObject, handle}, {QStringLiteral("process"), QCoreApplication::applicationPid()}};
}

std::shared_ptr<ServerConnection::Stub> ServerConnection::stubFor(const QJsonObject& params) const
{
    const QJsonValue handle = params.value(kObject);
    const auto it = m_objects.find(handle.toInteger(-1));
    if (!handle.isDouble() || it == m_objects.end())
        invalidParams(QStringLiteral("no object %1").arg(handle.toVariant().toString()));
    return it->second;
}

QJsonValue ServerConnection::call(const QJsonObject& params)
{
    const std::shared_ptr<Stub> stub = stubFor(params);
    const std::shared_ptr<Dispatch> object = stub->object; // lives through the call whatever happens
    const QString name = textParam(params, kMember);
    const QJsonValue args = params.value(kArgs);
    if (!(args.isUndefined() || args.isArray()))
        invalidParams(QStringLiteral("\"args\" must be an array"));
    const VariantList passed = WireFormat::fromJson(args.toArray());

    const Dispatch::Member* member = object->findMember(name);
    if (!member || !member->call)
        throw RaisedError::vb(VbError::ObjectDoesNotSupport);
    const QList<Dispatch::Param> declared = member->params;
    const Dispatch::Method method = member->call;
    VariantList bound = Dispatch::bindArguments(*member, passed);
    const Variant result = method(bound);

    QJsonObject out{{kValue, WireFormat::toJson(result)}};
    QJsonArray byRef;
    for (qsizetype i = 0; i < passed.size() && i < declared.size(); ++i) {
        if (declared[i].byRef)
            byRef.append(QJsonArray{i, WireFormat::toJson(bound[i])});
    }
    if (!byRef.isEmpty())
        out.insert(QStringLiteral("byRef"), byRef);
    return out;
}

QJsonValue ServerConnection::put(const QJsonObject& params)
{
    const std::shared_ptr<Stub> stub = stubFor(params);
    const std::shared_ptr<Dispatch> object = stub->object;
    const QString name = textParam(params, kMember);
    if (!params.contains(kValue))
        invalidParams(QStringLiteral("\"value\" is missing"));
    object->put(name, WireFormat::fromJson(params.value(kValue)));
    return QJsonValue::Null;
}

QJsonValue ServerConnection::release(const QJsonObject& params)
{
    const std::shared_ptr<Stub> stub = stubFor(params);
    m_objects.erase(params.value(kObject).toInteger());
    m_released.append(stub);
    return QJsonValue::Null;
}

void ServerConnection::becameIdle()
{
    m_released.clear();
    // A single-use connection that has made its object and let it go can serve nothing more:
    // it no longer keeps the process, whose windows alone may hold it now.
    if (m_served == Instancing::SingleUse && m_madeOne && m_objects.empty())
        m_keepAlive.reset();
}

void ServerConnection::releaseAll()
{
    m_released.clear();
    // Objects end one by one; one's end may not see the others half gone.
    while (!m_objects.empty()) {
        std::shared_ptr<Stub> stub = std::move(m_objects.begin()->second);
        m_objects.erase(m_objects.begin());
    }
}

void ServerConnection::closedWhenIdle()
{
    releaseAll();
    m_keepAlive.reset();
    disposeWhenIdle();
}
