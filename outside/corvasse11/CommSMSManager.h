#pragma once

#include "CommEventHandler.h"
#include "CommMessage.h"
#include "CommSMSDevice.h"
#include "CommSMSLogger.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <list>
#include <memory>
#include <vector>

// The SMS manager: a queue of messages and an engine that, while running, sends the
// due ones through the device every tick. A message whose sending fails is logged with
// the device's code and tried again after retryDelayMs; a sent one leaves the queue and
// is logged when it asks to be.
class CommSMSManager : public QObject {
    Q_OBJECT
public:
    CommSMSManager();
    ~CommSMSManager() override;

    void setDevice(std::shared_ptr<CommSMSDevice> device);
    const std::shared_ptr<CommSMSLogger>& Logger() const { return m_logger; }

    // False without a device.
    bool startEngine();
    void stopEngine();
    // 0 stopped, 1 running.
    int getEngineStatus() const { return m_timer.isActive() ? 1 : 0; }
    // 1 when the device answered (DeviceInfo is raised), else the device's negative code.
    int testDevice();

    // Queues a stamped message with a phone and a text and gives it its key; false (not
    // queued) otherwise.
    bool sendMessage(std::shared_ptr<CommMessage>& message);
    // Replaces the queued message of the same key with the stamped fields of message.
    bool updateMessage(const std::shared_ptr<CommMessage>& message);
    // The number of queued messages whose origin is filter ("" every one).
    int getQueueCount(const QString& filter) const;
    // The queue as one <queue> element, a <message> child per queued message in
    // delivery order. The argument is reserved (0).
    QString getQueue(int options) const;

    void addEventHandler(const std::shared_ptr<CommEventHandler>& handler);
    void removeEventHandler(const std::shared_ptr<CommEventHandler>& handler);

    // One engine pass now: sends what is due. Also what each tick does. The device's waits
    // serve the event loop, so the queue may change and the engine stop during a pass: a
    // stop ends it after the message in flight. No pass starts while the device is busy.
    void sendDue();

    int tickMs = 3000;
    int retryDelayMs = 60000;

private:
    struct Queued {
        std::shared_ptr<CommMessage> message;
        QDateTime nextAttempt;
    };

    static bool acceptable(const std::shared_ptr<CommMessage>& message);
    void insertOrdered(std::shared_ptr<CommMessage> message);
    template <class F>
    void raise(F&& f);
    void queueChanged();

    std::shared_ptr<CommSMSDevice> m_device;
    std::shared_ptr<CommSMSLogger> m_logger = std::make_shared<CommSMSLogger>();
    std::list<Queued> m_queue;
    std::vector<std::weak_ptr<CommEventHandler>> m_handlers;
    QTimer m_timer;
    quint64 m_lastKey = 0;
    bool m_sending = false;
};
