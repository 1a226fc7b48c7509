#include "AutomationClient.h"

#include "AutomationPaths.h"
#include "ClassRecord.h"
#include "ClientConnection.h"
#include "FdChannel.h"
#include "LocalSocketListener.h"
#include "PeerCredentials.h"
#include "RaisedError.h"
#include "RpcEndpoint.h"
#include "ServerProcess.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonObject>
#include <QThread>

#include <unistd.h>

namespace {

[[noreturn]] void cannotStart(const QString& progId)
{
    throw RaisedError(AutomationClient::serverExecutionFailed, progId, QStringLiteral("Server execution failed"));
}

// A channel to a server of this user, or nullptr.
std::unique_ptr<LineChannel> connectTo(const QString& path)
{
    const int fd = LocalSocketListener::connectTo(path);
    if (fd < 0)
        return nullptr;
    if (!PeerCredentials::isSameUser({}, fd)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FdChannel>(fd, fd);
}

std::unique_ptr<LineChannel> multiUseChannel(const ClassRecord& record, const AutomationClient::Options& options)
{
    const QString path = AutomationPaths::socketPath(record.executable);
    if (path.isEmpty())
        cannotStart(record.progId);
    if (std::unique_ptr<LineChannel> channel = connectTo(path))
        return channel;
    // None runs: start one. Should two clients race, the server's lock leaves one running.
    if (!ServerProcess::startDetached(record.executable, {QStringLiteral("--automation-socket")}))
        cannotStart(record.progId);
    const QDeadlineTimer deadline(options.startTimeoutMs);
    while (!deadline.hasExpired()) {
        if (std::unique_ptr<LineChannel> channel = connectTo(path))
            return channel;
        QThread::msleep(50);
    }
    cannotStart(record.progId);
}

std::optional<StartedServer> startSingleUse(const ClassRecord& record)
{
    int readFd = -1, writeFd = -1;
    if (!ServerProcess::startPiped(record.executable, {QStringLiteral("--automation")}, readFd, writeFd))
        return std::nullopt;
    return StartedServer(record.progId, readFd, writeFd);
}

std::unique_ptr<LineChannel> singleUseChannel(const ClassRecord& record, std::optional<StartedServer>& started)
{
    if (!started || started->progId().compare(record.progId, Qt::CaseInsensitive) != 0)
        started = startSingleUse(record);
    if (!started)
        cannotStart(record.progId);
    const auto [readFd, writeFd] = started->take();
    return std::make_unique<FdChannel>(readFd, writeFd);
}

// The record of a class a client may create, with a program to run; raises otherwise.
ClassRecord creatableRecord(const QString& progId)
{
    const std::optional<ClassRecord> record = ClassRecord::find(progId);
    if (!record || record->instancing == Instancing::NotCreatable)
        throw RaisedError(AutomationClient::cannotCreateObject, progId, QStringLiteral("Cannot create object"));
    if (!QFileInfo(record->executable).isExecutable())
        cannotStart(progId);
    return *record;
}

} // namespace

std::optional<StartedServer> AutomationClient::startAhead(const QString& progId)
{
    const std::optional<ClassRecord> record = ClassRecord::find(progId);
    if (!record || record->instancing != Instancing::SingleUse || !QFileInfo(record->executable).isExecutable())
        return std::nullopt;
    return startSingleUse(*record);
}

std::shared_ptr<RemoteObject> AutomationClient::create(const QString& progId, const Options& options)
{
    return create(progId, options, std::nullopt);
}

std::shared_ptr<RemoteObject> AutomationClient::create(const QString& progId, const Options& options,
                                                       std::optional<StartedServer> started)
{
    const ClassRecord record = creatableRecord(progId);

    const bool singleUse = record.instancing == Instancing::SingleUse;
    std::shared_ptr<ClientConnection> connection;
    QJsonValue made;
    // A multi-use server that is just ending after its last client may take the connection
    // and then close it; nothing was created yet, so connecting again (and so starting a new
    // server) is safe. One retry is enough: a fresh server waits for its first client.
    for (int attempt = 0;; ++attempt) {
        connection = std::make_shared<ClientConnection>(singleUse ? singleUseChannel(record, started)
                                                                  : multiUseChannel(record, options));
        connection->setErrorSource(progId);
        try {
            made = connection->request(QStringLiteral("create"), QJsonObject{{QStringLiteral("progId"), record.progId}},
                                       options.callTimeoutMs);
            break;
        } catch (const RaisedError& e) {
            if (singleUse || attempt > 0 || e.number != RpcEndpoint::disconnectedError)
                throw;
        }
    }
    const qint64 handle = made.toObject().value(QStringLiteral("object")).toInteger(-1);
    if (handle < 0)
        throw RaisedError(cannotCreateObject, progId, QStringLiteral("Cannot create object"));
    return std::make_shared<RemoteObject>(connection, handle, record.progId, options.callTimeoutMs,
                                          made.toObject().value(QStringLiteral("process")).toInteger(0));
}
