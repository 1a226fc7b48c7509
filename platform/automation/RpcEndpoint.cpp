#include "RpcEndpoint.h"

#include "WireFormat.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

using WireFormat::ProtocolError;
namespace Code = WireFormat::Code;

namespace {
const QString kJsonRpc = QStringLiteral("jsonrpc");
const QString kId = QStringLiteral("id");
const QString kMethod = QStringLiteral("method");
const QString kParams = QStringLiteral("params");
const QString kResult = QStringLiteral("result");
const QString kError = QStringLiteral("error");
bool isScalar(const QByteArray& line)
{
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + line + ']');
    return wrapped.isArray() && wrapped.array().size() == 1;
}
} // namespace

struct RpcEndpoint::DepthGuard {
    explicit DepthGuard(RpcEndpoint* e) : endpoint(e) { ++endpoint->m_depth; }
    ~DepthGuard() { endpoint->leave(); }
    RpcEndpoint* endpoint;
};

RpcEndpoint::RpcEndpoint(std::unique_ptr<LineChannel> channel, QObject* parent)
    : QObject(parent), m_channel(std::move(channel))
{
    connect(m_channel.get(), &LineChannel::lineReceived, this, &RpcEndpoint::enqueue);
    connect(m_channel.get(), &LineChannel::endOfInput, this, &RpcEndpoint::onEndOfInput);
    connect(m_channel.get(), &LineChannel::closed, this, &RpcEndpoint::onChannelClosed);
    if (!m_channel->isOpen())
        QMetaObject::invokeMethod(this, &RpcEndpoint::onChannelClosed, Qt::QueuedConnection);
}

RpcEndpoint::~RpcEndpoint()
{
    m_channel->disconnect(this);
}

bool RpcEndpoint::isOpen() const
{
    return m_channel->isOpen();
}

void RpcEndpoint::close()
{
    m_channel->close();
}

void RpcEndpoint::disposeWhenIdle()
{
    m_dispose = true;
    if (m_depth == 0)
        deleteLater();
}

void RpcEndpoint::leave()
{
    if (--m_depth > 0)
        return;
    ++m_depth;
    becameIdle();
    // The peer sends nothing more and all it sent has been served.
    if (m_channel->isOpen() && m_channel->inputEnded() && m_queue.isEmpty())
        m_channel->close();
    --m_depth;
    if (m_closedPending) {
        m_closedPending = false;
        ++m_depth;
        closedWhenIdle();
        --m_depth;
    }
    if (m_dispose)
        deleteLater();
}

void RpcEndpoint::onEndOfInput()
{
    // What the peer sent before is still served and answered; a wait ends once that is done,
    // as its answer can come no more.
    if (!m_queue.isEmpty())
        scheduleProcessing();
    emit answerArrived();
    if (m_depth == 0 && m_queue.isEmpty())
        m_channel->close();
}

void RpcEndpoint::onChannelClosed()
{
    m_queue.clear();
    m_closedPending = true;
    emit answerArrived(); // wakes every wait, which then sees the channel closed
    emit closed();
    if (m_depth == 0) {
        ++m_depth;
        leave();
    }
}

void RpcEndpoint::enqueue(const QByteArray& line)
{
    m_queue.append(line);
    scheduleProcessing();
}

void RpcEndpoint::scheduleProcessing()
{
    if (!m_scheduled) {
        m_scheduled = true;
        QMetaObject::invokeMethod(this, &RpcEndpoint::processQueue, Qt::QueuedConnection);
    }
}

void RpcEndpoint::processQueue()
{
    m_scheduled = false;
    DepthGuard guard(this);
    // A handler may wait and so run this again, nested: lines are taken one by one, in order.
    while (!m_queue.isEmpty() && m_channel->isOpen())
        handleLine(m_queue.takeFirst());
    if (m_channel->inputEnded())
        emit answerArrived();
}

void RpcEndpoint::answer(const QJsonValue& id, const QString& member, const QJsonValue& value)
{
    QByteArray line = QJsonDocument(QJsonObject{{kJsonRpc, QStringLiteral("2.0")}, {kId, id}, {member, value}})
                          .toJson(QJsonDocument::Compact);
    // The peer would close the connection on a line over the limit: an answer too big for
    // one is the error it is, which the caller can handle.
    if (line.size() > LineChannel::maxLineLength)
        line = QJsonDocument(QJsonObject{{kJsonRpc, QStringLiteral("2.0")},
                                         {kId, id},
                                         {kError, WireFormat::errorObject(RaisedError::vb(VbError::OutOfMemory))}})
                   .toJson(QJsonDocument::Compact);
    m_channel->send(line);
}

void RpcEndpoint::reject(const QJsonValue& id, int code, const QString& message)
{
    answer(id, kError, WireFormat::errorObject(ProtocolError{code, message}));
}

void RpcEndpoint::handleLine(const QByteArray& line)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The parser takes objects and arrays only; a lone scalar is valid JSON but no request.
        if (isScalar(line))
            reject(QJsonValue::Null, Code::InvalidRequest, QStringLiteral("Invalid Request: one JSON object a line"));
        else
            reject(QJsonValue::Null, Code::ParseError,
                   QStringLiteral("Parse error: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
        return;
    }
    if (!doc.isObject()) {
        reject(QJsonValue::Null, Code::InvalidRequest, QStringLiteral("Invalid Request: one JSON object a line (no batches)"));
        return;
    }
    const QJsonObject message = doc.object();
    const QJsonValue id = message.value(kId);
    if (!(id.isUndefined() || id.isNull() || id.isString() || id.isDouble())) {
        reject(QJsonValue::Null, Code::InvalidRequest, QStringLiteral("Invalid Request: \"id\" must be a number, text or null"));
        return;
    }
    if (message.value(kJsonRpc) != QStringLiteral("2.0")) {
        reject(id.isUndefined() ? QJsonValue(QJsonValue::Null) : id, Code::InvalidRequest,
               QStringLiteral("Invalid Request: \"jsonrpc\" must be \"2.0\""));
        return;
    }
    if (message.contains(kMethod))
        handleRequestMessage(id, message);
    else
        handleResponse(id, message);
}

void RpcEndpoint::handleResponse(const QJsonValue& id, const QJsonObject& message)
{
    if (message.contains(kResult) == message.contains(kError) || id.isUndefined()) {
        reject(QJsonValue::Null, Code::InvalidRequest,
               QStringLiteral("Invalid Request: a response carries an id and either result or error"));
        return;
    }
    // Answers nobody waits for any more (after a time-out) are dropped.
    const qint64 key = id.toInteger(-1);
    if (m_waiting.contains(key)) {
        m_answers.insert(key, message);
        emit answerArrived();
    }
}

void RpcEndpoint::handleRequestMessage(const QJsonValue& id, const QJsonObject& message)
{
    const bool isNotification = id.isUndefined(); // executed, never answered
    const QJsonValue method = message.value(kMethod);
    const QJsonValue params = message.value(kParams);
    if (!method.isString() || !(params.isUndefined() || params.isArray() || params.isObject())) {
        if (!isNotification)
            reject(id, Code::InvalidRequest, QStringLiteral("Invalid Request: \"method\" must be text and \"params\" an array or object"));
        return;
    }
    try {
        const QJsonValue result = handleRequest(method.toString(), params);
        if (!isNotification)
            answer(id, kResult, result);
    } catch (const ProtocolError& e) {
        if (!isNotification)
            reject(id, e.code, e.message);
    } catch (...) {
        const RaisedError e = RaisedError::current();
        if (!isNotification)
            answer(id, kError, WireFormat::errorObject(e));
    }
}

QByteArray RpcEndpoint::lineOf(const QJsonObject& message) const
{
    QByteArray line = QJsonDocument(message).toJson(QJsonDocument::Compact);
    // Sent, it would only end the connection.
    if (line.size() > LineChannel::maxLineLength)
        throw RaisedError::vb(VbError::OutOfMemory, m_errorSource);
    return line;
}

void RpcEndpoint::notify(const QString& method, const QJsonValue& params)
{
    m_channel->send(lineOf(QJsonObject{{kJsonRpc, QStringLiteral("2.0")}, {kMethod, method}, {kParams, params}}));
}

QJsonValue RpcEndpoint::request(const QString& method, const QJsonValue& params, int timeoutMs)
{
    // Once the peer's input has ended nobody could answer.
    if (!m_channel->isOpen() || m_channel->inputEnded())
        throw RaisedError(disconnectedError, m_errorSource, QStringLiteral("The object invoked has disconnected from its clients."));
    const qint64 id = m_nextId++;
    const QByteArray line = lineOf(QJsonObject{{kJsonRpc, QStringLiteral("2.0")}, {kId, id}, {kMethod, method}, {kParams, params}});
    DepthGuard guard(this);
    m_waiting.insert(id);
    m_channel->send(line);

    bool timedOut = false;
    if (!m_answers.contains(id) && m_channel->isOpen()) {
        // Lines that came before this wait, behind the one being handled, are served in it too.
        if (!m_queue.isEmpty())
            scheduleProcessing();
        QEventLoop loop;
        QTimer timer;
        connect(this, &RpcEndpoint::answerArrived, &loop, [&] {
            if (m_answers.contains(id) || !m_channel->isOpen() || (m_channel->inputEnded() && m_queue.isEmpty()))
                loop.quit();
        });
        if (timeoutMs > 0) {
            timer.setSingleShot(true);
            connect(&timer, &QTimer::timeout, &loop, [&] {
                timedOut = true;
                loop.quit();
            });
            timer.start(timeoutMs);
        }
        loop.exec();
    }
    m_waiting.remove(id);
    const QJsonObject reply = m_answers.take(id);
    if (reply.isEmpty()) {
        if (timedOut)
            throw RaisedError(timeoutError, m_errorSource, QStringLiteral("This operation returned because the timeout period expired."));
        throw RaisedError(disconnectedError, m_errorSource, QStringLiteral("The object invoked has disconnected from its clients."));
    }
    if (reply.contains(kError))
        throw WireFormat::raisedFrom(reply.value(kError), m_errorSource);
    return reply.value(kResult);
}
