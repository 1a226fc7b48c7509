#pragma once

#include "LineChannel.h"
#include "RaisedError.h"

#include <QByteArrayList>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QSet>

#include <memory>

// One end of a JSON-RPC 2.0 conversation over a line channel. Both ends may send requests:
// while one end waits for an answer it keeps serving what the other sends, so a peer can
// call back from inside an event it is handling (nested calls, as a COM apartment would).
// Lines are handled one at a time from the event loop, never from inside the transport's
// own signal, so the nested waits keep receiving. When the peer's input ends, the lines it
// sent before are still served and answered, then the channel closes; a request made after
// that end fails as disconnected, since nobody could answer it.
class RpcEndpoint : public QObject {
    Q_OBJECT
public:
    // Automation errors of the transport, as COM callers know them.
    static constexpr qint32 disconnectedError = qint32(0x80010108u);
    static constexpr qint32 timeoutError = qint32(0x800705B4u);

    explicit RpcEndpoint(std::unique_ptr<LineChannel> channel, QObject* parent = nullptr);
    ~RpcEndpoint() override;

    bool isOpen() const;
    void close();

    // Sends a request and waits for its answer; timeoutMs 0 waits as long as the peer lives.
    // The peer's error, a closed channel and a time-out are raised errors with errorSource;
    // so is a message over the line limit (out of memory), which is not sent. An answer over
    // the limit goes as that error too.
    QJsonValue request(const QString& method, const QJsonValue& params, int timeoutMs = 0);
    void notify(const QString& method, const QJsonValue& params);

    void setErrorSource(const QString& source) { m_errorSource = source; }

    // Deletes the endpoint once no member of it is running any more.
    void disposeWhenIdle();

signals:
    void closed();
    // Internal: an answer came in or the channel closed; wakes the waits.
    void answerArrived();

protected:
    // Answers a request; throws RaisedError for an error of the called member and
    // WireFormat::ProtocolError for a malformed request. Notifications call it as well,
    // and their outcome goes nowhere.
    virtual QJsonValue handleRequest(const QString& method, const QJsonValue& params) = 0;
    // No member of the endpoint is running any more (after each outermost request or wait).
    virtual void becameIdle() {}
    // The channel closed; runs when no member of the endpoint is running.
    virtual void closedWhenIdle() {}

private:
    struct DepthGuard;

    // The message as one line; raises out of memory for one over the line limit.
    QByteArray lineOf(const QJsonObject& message) const;
    void enqueue(const QByteArray& line);
    void scheduleProcessing();
    void processQueue();
    void handleLine(const QByteArray& line);
    void handleResponse(const QJsonValue& id, const QJsonObject& message);
    void handleRequestMessage(const QJsonValue& id, const QJsonObject& message);
    void reject(const QJsonValue& id, int code, const QString& message);
    void answer(const QJsonValue& id, const QString& member, const QJsonValue& value);
    void onEndOfInput();
    void onChannelClosed();
    void leave();

    std::unique_ptr<LineChannel> m_channel;
    QByteArrayList m_queue;
    bool m_scheduled = false;
    int m_depth = 0;
    bool m_closedPending = false;
    bool m_dispose = false;
    qint64 m_nextId = 1;
    QSet<qint64> m_waiting;
    QHash<qint64, QJsonObject> m_answers;
    QString m_errorSource = QStringLiteral("Automation");
};
