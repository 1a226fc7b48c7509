#pragma once

#include <QString>
#include <QStringList>

// The framework's texts by id, with "%1", "%2" ... standing for the parameters. Id 0 is
// no text of its own: it yields its first parameter. An unknown id yields an empty text.
namespace FrameworkTexts {

// Ids the framework itself raises or that its callers ask for.
enum Id : qint32 {
    NotConfiguredForOffline = 10070,
    ConnectionLost = 30043,
    AskWorkOffline = 30044,
    OfflineSwitchFailed = 30045,
    AlreadyRunning = 30050,
    CentralUnreachable = 30051,
    Starting = 30052,
    OpeningDatabase = 30100,
    DatabaseLocation = 30101,
    TransferCaption = 30200,
    TransferGlobalCaption = 30201,
    TransferMovementCounter = 30202,
    TransferMovement = 30203,
    TransferWriteFailed = 30204,
    CommunicateButton = 1270241,
    CurrentTaskFrame = 2770002,
    CloseButton = 2770009,
};

QString text(qint32 id, const QStringList& params);

} // namespace FrameworkTexts
