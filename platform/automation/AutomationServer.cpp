#include "AutomationServer.h"

#include "AutomationPaths.h"
#include "ClassRecord.h"
#include "FdChannel.h"
#include "InstanceLock.h"
#include "LocalSocketListener.h"
#include "LogCategories.h"
#include "ServerConnection.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int startupGraceMs = 10000;
}

AutomationServer::AutomationServer(const ClassRegistry& registry, QObject* parent)
    : QObject(parent), m_registry(registry)
{
}

AutomationServer::~AutomationServer()
{
    // The socket goes before the lock, so a server that takes the lock finds no socket of ours.
    delete m_server;
    m_lock.reset();
}

void AutomationServer::servePipe(int readFd, int writeFd)
{
    new ServerConnection(std::make_unique<FdChannel>(readFd, writeFd), m_registry, Instancing::SingleUse, this);
}

AutomationServer::ListenResult AutomationServer::listen(const QString& executable)
{
    const QString socket = AutomationPaths::socketPath(executable);
    if (socket.isEmpty())
        return ListenResult::Failed;
    // The lock beside the socket, named as the socket is.
    m_lock = std::make_unique<InstanceLock>(QFileInfo(executable).fileName());
    if (!m_lock->held()) {
        const bool another = m_lock->anotherRunning();
        m_lock.reset();
        return another ? ListenResult::AlreadyRunning : ListenResult::Failed;
    }
    m_server = new LocalSocketListener(this);
    QString error;
    if (!m_server->listen(socket, error)) {
        qCWarning(lcAutomation, "cannot listen on %s: %s", qUtf8Printable(socket), qUtf8Printable(error));
        return ListenResult::Failed;
    }
    connect(m_server, &LocalSocketListener::accepted, this, &AutomationServer::accept);
    return ListenResult::Listening;
}

void AutomationServer::accept(int descriptor)
{
    if (!PeerCredentials::isSameUser(m_peerUidReader, descriptor)) {
        qCWarning(lcAutomation, "refused a connection from another user");
        ::close(descriptor);
        return;
    }
    new ServerConnection(std::make_unique<FdChannel>(descriptor, descriptor), m_registry, Instancing::MultiUse, this);
    m_startupHold.reset();
}

bool AutomationServer::registerClasses(const ClassRegistry& registry)
{
    bool ok = true;
    for (const ClassRegistry::Class& c : registry.classes()) {
        if (c.instancing == Instancing::NotCreatable)
            continue;
        const ClassRecord record{c.progId, c.classId, QCoreApplication::applicationFilePath(), c.instancing};
        if (!record.write()) {
            qCWarning(lcAutomation, "cannot write the record of %s", qUtf8Printable(c.progId));
            ok = false;
            continue;
        }
        // Said on stdout: whoever registered by hand sees what a client will find, and where.
        const QString text = QStringLiteral("Registered %1 for this user in %2 (it starts %3).\n")
                                 .arg(record.progId, ClassRecord::fileFor(record.progId), record.executable);
        std::fputs(qPrintable(text), stdout);
    }
    return ok;
}

int AutomationServer::runPipe(const ClassRegistry& registry)
{
    // The protocol gets descriptors of its own; whatever else writes to stdout ends up on
    // stderr, and child processes inherit neither pipe.
    const int in = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    const int out = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (in < 0 || out < 0)
        return 1;
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::close(null);
    }
    ::dup2(STDERR_FILENO, STDOUT_FILENO);

    AutomationServer server(registry);
    server.servePipe(in, out);
    return QCoreApplication::exec();
}

int AutomationServer::runSocket(const ClassRegistry& registry, PeerCredentials::Reader peerUidReader)
{
    AutomationServer server(registry);
    server.setPeerUidReader(std::move(peerUidReader));
    switch (server.listen(QCoreApplication::applicationFilePath())) {
    case ListenResult::AlreadyRunning: return 0;
    case ListenResult::Failed: return 1;
    case ListenResult::Listening: break;
    }
    server.m_startupHold = std::make_unique<QEventLoopLocker>();
    QTimer::singleShot(startupGraceMs, &server, [&server] { server.m_startupHold.reset(); });
    return QCoreApplication::exec();
}

AutomationServer::Mode AutomationServer::mode(const QStringList& arguments)
{
    if (arguments.contains(QStringLiteral("--register")))
        return Mode::Register;
    if (arguments.contains(QStringLiteral("--automation")))
        return Mode::Pipe;
    if (arguments.contains(QStringLiteral("--automation-socket")))
        return Mode::Socket;
    return Mode::None;
}

AutomationServer::Mode AutomationServer::mode(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return mode(arguments);
}

std::optional<int> AutomationServer::run(const ClassRegistry& registry, const QStringList& arguments)
{
    switch (mode(arguments)) {
    case Mode::Register: return registerClasses(registry) ? 0 : 1;
    case Mode::Pipe: return runPipe(registry);
    case Mode::Socket: return runSocket(registry);
    case Mode::None: break;
    }
    return std::nullopt;
}

void AutomationServer::addCommandLineOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("register"), QStringLiteral("Write the class records for this user and end.")});
    parser.addOption({QStringLiteral("automation"),
                      QStringLiteral("Serve one client over stdin and stdout (started by the client library).")});
    parser.addOption({QStringLiteral("automation-socket"),
                      QStringLiteral("Serve every client of this user on the program's local socket (started by the "
                                     "client library).")});
}

std::optional<int> AutomationServer::answerStartedByHand(const QCommandLineParser& parser, const QString& program,
                                                         const QStringList& progIds)
{
    for (const char* option : {"register", "automation", "automation-socket"}) {
        if (parser.isSet(QString::fromLatin1(option)))
            return std::nullopt;
    }
    const QString text =
        QStringLiteral("%1 is an automation server: it has no window of its own to start.\n"
                       "Register it once for your user with \"%2 --register\"; a host program then creates %3\n"
                       "through the automation client library, which starts %2 by itself.\n"
                       "Host programmers find the protocol in automation.md (docs/ of the sources, share/doc/verno-suite once\n"
                       "installed); --help lists the options.\n")
            .arg(QCoreApplication::applicationName(), program, progIds.join(QStringLiteral(", ")));
    std::fputs(qPrintable(text), stdout);
    return 0;
}
