#include "CommFileServer.h"
#include "CommSMSManager.h"
#include "CommTcpServer.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <memory>

// corvasse11_intake_child <queue file> <intake folder> <port>: the TCP and file intakes
// feeding one manager, as the SMS server runs them. Prints "ready" once both take messages.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    auto manager = std::make_shared<CommSMSManager>(args[1]);
    CommTcpServer tcp;
    tcp.setManager(manager);
    // The port of a killed predecessor may take a moment to be free again.
    for (int i = 0; !tcp.start(args[3]); ++i) {
        if (i == 200)
            return 3;
        QThread::msleep(10);
    }
    CommFileServer files;
    if (!files.start(args[2]))
        return 4;
    files.setManager(manager);
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
