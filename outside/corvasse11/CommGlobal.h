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
    // Keeps its queue in CommSMSManager::defaultQueueFile(), or in the file given.
    static std::shared_ptr<CommSMSManager> createSMSManager();
    static std::shared_ptr<CommSMSManager> createSMSManager(const QString& queueFile);
    static std::shared_ptr<CommServer> createFileServer();
    // Listens on the loopback address until told another (setListenAddress).
    static std::shared_ptr<CommTcpServer> createTcpServer();

    // Marks a message as made by a program that knows the guard code the library
    // accepts; a wrong code leaves the message unstamped. Stamp again after every edit:
    // the stamp covers the fields.
    static void stampMessage(CommMessage& message, const QString& guardCode);
    static bool stampIsValid(const CommMessage& message);

    // The guard code the library accepts: CORVASSE_GUARD_CODE when set, else the
    // deployment's default.
    static QString acceptedGuardCode();

    // Whether two secrets are equal, in a time that does not tell how much of them matched.
    static bool sameSecret(const QString& a, const QString& b);

private:
    static QString stampOf(const CommMessage& message, const QString& guardCode);
};
