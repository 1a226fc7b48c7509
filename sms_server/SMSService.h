#pragma once

#include "CommKylixDevice.h"
#include "CommSMSDevice.h"
#include "CommSMSManager.h"
#include "CommServer.h"
#include "CommTcpServer.h"

#include <memory>

class ServerSettings;

// The communication library's objects, built from the stored settings: the device, the
// manager sending through it, and the TCP and file servers feeding the manager. Both
// servers are started at creation (a failure leaves a server stopped, unreported) and
// stopped at the end. The engine is started at creation when it ran when the program
// last ended (and does not run while the queue file cannot be read).
class SMSService {
public:
    explicit SMSService(const ServerSettings& settings);
    ~SMSService();
    SMSService(const SMSService&) = delete;
    SMSService& operator=(const SMSService&) = delete;

    std::shared_ptr<CommSMSManager> SMSManager;
    std::shared_ptr<CommKylixDevice> DeviceKylx;
    std::shared_ptr<CommSMSDevice> DeviceSender;
    std::shared_ptr<CommTcpServer> SMSTcpManager;
    std::shared_ptr<CommServer> SMSTcpServer;
    std::shared_ptr<CommServer> SMSFileManager;

    // Where the manager's logger writes.
    static QString logFilePath();
};
