#include "SMSService.h"

#include "CommGlobal.h"
#include "ServerSettings.h"
#include "UtilityGlobal.h"

SMSService::SMSService(const ServerSettings& settings)
{
    const QString kylix = QStringLiteral("Kylix");
    DeviceKylx = CommGlobal::createKylixDevice();
    DeviceKylx->setPINCode(settings.pin());
    DeviceKylx->setConnectionMode(settings.number(kylix, QStringLiteral("ConnectionMode"), 1));
    DeviceKylx->setConnectionProtocol(settings.number(kylix, QStringLiteral("ConnectionProtocol"), 1));
    DeviceKylx->setConnectionParameter(
        settings.text(kylix, QStringLiteral("ConnectionParameter"), QStringLiteral("COM1, 9600")));
    DeviceSender = DeviceKylx;

    SMSManager = CommGlobal::createSMSManager();
    SMSManager->setDevice(DeviceSender);
    // The log folder is the program's to make: a log written into a missing one fails.
    bool made = false;
    UtilityGlobal::instance().ensureFolder(UtilityGlobal::instance().getLogFolder(), made);
    SMSManager->Logger()->setLogFile(logFilePath());
    // A cap below one message would refuse every message: the library's own cap stands then.
    const int cap = settings.number(QStringLiteral("Queue"), QStringLiteral("MaxMessages"), SMSManager->maxQueued);
    if (cap >= 1)
        SMSManager->maxQueued = cap;
    else
        qWarning("Pellary10: Queue/MaxMessages %d holds no message; the queue takes up to %d", cap, SMSManager->maxQueued);

    SMSTcpManager = CommGlobal::createTcpServer();
    SMSTcpManager->setListenAddress(settings.listenAddress());
    SMSTcpManager->setSecret(settings.clientSecret());
    SMSTcpServer = SMSTcpManager;
    SMSTcpServer->start(settings.text(QStringLiteral("TcpServer"), QStringLiteral("Port"), QStringLiteral("9999")));
    SMSFileManager = CommGlobal::createFileServer();
    SMSFileManager->start(settings.text(QStringLiteral("FileServer"), QStringLiteral("QueueLocation"), {}));

    SMSTcpServer->setManager(SMSManager);
    SMSFileManager->setManager(SMSManager);

    // An unattended server sends again after a restart when it sent before.
    if (settings.engineRan())
        SMSManager->startEngine();
}

SMSService::~SMSService()
{
    SMSManager.reset();
    DeviceSender.reset();
    DeviceKylx.reset();
    if (SMSTcpServer->isRunning())
        SMSTcpServer->stop();
    if (SMSFileManager->isRunning())
        SMSFileManager->stop();
    SMSTcpServer.reset();
    SMSTcpManager.reset();
    SMSFileManager.reset();
}

QString SMSService::logFilePath()
{
    return UtilityGlobal::instance().getLogFolder() + QStringLiteral("Pellary.log");
}
