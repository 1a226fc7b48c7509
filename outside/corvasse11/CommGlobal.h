#pragma once

#include <QString>

#include <memory>

class CommKylixDevice;
class CommMessage;
class CommSMSManager;
class CommServer;
class CommTcpServer;

// The library's global object.
class CommGlobal {
public:
    static std::shared_ptr<CommKylixDevice> createKylixDevice();
    static std::shared_ptr<CommSMSManager> createSMSManager();
    static std::shared_ptr<CommServer> createFileServer();
    // Listens on every address unless CORVASSE_TCP_LISTEN names one.
    static std::shared_ptr<CommTcpServer> createTcpServer();

    // Marks a message as made by a program that knows the guard code the library
    // accepts; a wrong code leaves the message unstamped. Stamp again after every edit:
    // the stamp covers the fields.
    static void stampMessage(CommMessage& message, const QString& guardCode);
    static bool stampIsValid(const CommMessage& message);

    // The guard code the library accepts: CORVASSE_GUARD_CODE when set, else the
    // deployment's default.
    static QString acceptedGuardCode();

private:
    static QString stampOf(const CommMessage& message, const QString& guardCode);
};
