#pragma once

#include <QObject>
#include <QStringList>

// The relay through which a manager reports to its clients; a client connects to the
// signals and registers the relay with CommSMSManager::addEventHandler.
class CommEventHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Ten values: manufacturer, model, revision, serial number, subscriber id, signal
    // quality, battery, operator, SIM state, port.
    void DeviceInfo(const QStringList& values);
    // 0 stopped, 1 running.
    void EngineStatus(int status);
    void SMSQueueChanged(int count);
};
