#pragma once

#include "RemoteObject.h"
#include "StartedServer.h"

#include <QString>

#include <memory>
#include <optional>

// Creates objects of automation servers by ProgID, as a host's CreateObject does: the class
// record tells which program serves the class and how. A single-use class gets a new
// server process, talked to over its stdin and stdout; a multi-use class is served by the
// one process of its program, reached over its local socket and started when none runs.
class AutomationClient {
public:
    struct Options {
        int callTimeoutMs = 0; // 0: a call waits as long as the server lives
        int startTimeoutMs = 5000; // how long a multi-use server may take to come up
    };

    // 429 for a ProgID that is not registered or not creatable, 0x80080005 when its server
    // cannot be started or reached, the server's error when it refuses to make the object.
    static std::shared_ptr<RemoteObject> create(const QString& progId, const Options& options);
    static std::shared_ptr<RemoteObject> create(const QString& progId) { return create(progId, Options{}); }
    // The same on a server started ahead for that class; as above when there is none.
    static std::shared_ptr<RemoteObject> create(const QString& progId, const Options& options,
                                                std::optional<StartedServer> started);

    // Starts the server of a registered single-use class at once, so that its own start
    // runs while the caller gets ready to create the object on it. Nothing for any other
    // class, or when the server cannot be started: create() then tells why.
    static std::optional<StartedServer> startAhead(const QString& progId);

    static constexpr qint32 cannotCreateObject = 429;
    static constexpr qint32 serverExecutionFailed = qint32(0x80080005u);
};
