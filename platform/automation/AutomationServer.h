#pragma once

#include "ClassRegistry.h"
#include "PeerCredentials.h"

#include <QEventLoopLocker>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class InstanceLock;
class QCommandLineParser;
class LocalSocketListener;

// Serves the classes of a server program to automation clients: single-use classes to one
// client over a pipe, multi-use classes to every client over the local socket of the
// program. The process ends once no client is connected and nothing else of the program
// (a window, a QEventLoopLocker) keeps it.
class AutomationServer : public QObject {
    Q_OBJECT
public:
    explicit AutomationServer(const ClassRegistry& registry, QObject* parent = nullptr);
    ~AutomationServer() override;

    // Serves one client over two descriptors, which the server then owns.
    void servePipe(int readFd, int writeFd);

    enum class ListenResult { Listening, AlreadyRunning, Failed };
    // Takes the program's lock file and listens on its socket; AlreadyRunning when another
    // process holds the lock (two racing starts end with one server).
    ListenResult listen(const QString& executable);
    // Decides who may connect; the kernel's peer credentials unless replaced.
    void setPeerUidReader(PeerCredentials::Reader reader) { m_peerUidReader = std::move(reader); }

    // Entry points for a program's main, after its application object is made:
    // "--register" writes the class records; "--automation" serves the pipe on stdin and
    // stdout; "--automation-socket" serves the socket. Nothing for any other command line.
    static std::optional<int> run(const ClassRegistry& registry, const QStringList& arguments);
    // What run() does for a command line, for a main that sets up differently by it (before
    // its application object: a window only where it serves a pipe, say).
    enum class Mode { None, Register, Pipe, Socket };
    static Mode mode(const QStringList& arguments);
    static Mode mode(int argc, char** argv);
    // The three options above, for a server program's command line.
    static void addCommandLineOptions(QCommandLineParser& parser);
    // A server program started by hand without one of them says what it is and how it is
    // used, and ends with the code given; nullopt when the command line asks for one.
    static std::optional<int> answerStartedByHand(const QCommandLineParser& parser, const QString& program,
                                                  const QStringList& progIds);
    static bool registerClasses(const ClassRegistry& registry);
    static int runPipe(const ClassRegistry& registry);
    static int runSocket(const ClassRegistry& registry, PeerCredentials::Reader peerUidReader = {});

private:
    void accept(int descriptor);

    const ClassRegistry& m_registry;
    LocalSocketListener* m_server = nullptr;
    std::unique_ptr<InstanceLock> m_lock;
    PeerCredentials::Reader m_peerUidReader;
    // Keeps a freshly started socket server up until its first client has connected.
    std::unique_ptr<QEventLoopLocker> m_startupHold;
};
