#pragma once

#include <QString>

#include <memory>

class CommSMSManager;

// What both servers offer: they take messages from their clients and queue them with
// the manager.
class CommServer {
public:
    virtual ~CommServer() = default;

    virtual void setManager(const std::shared_ptr<CommSMSManager>& manager) = 0;
    // The port (TCP server) or the folder (file server); true when the server runs.
    // A running server is stopped first.
    virtual bool start(const QString& where) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // What it runs on, as start took it; empty while it is stopped.
    virtual QString where() const = 0;
};
