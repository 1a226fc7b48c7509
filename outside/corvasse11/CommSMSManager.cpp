#include "CommSMSManager.h"

#include "CommGlobal.h"


#include <QDateTime>
#include <QPointer>

#include <algorithm>

CommSMSManager::CommSMSManager()
{
    connect(&m_timer, &QTimer::timeout, this, &CommSMSManager::sendDue);
}

CommSMSManager::~CommSMSManager()
{
    m_timer.stop();
    if (m_device)
        m_device->disconnectDevice();
}

void CommSMSManager::setDevice(std::shared_ptr<CommSMSDevice> device)
{
    m_device = std::move(device);
}

template <class F>
void CommSMSManager::raise(F&& f)
{
    // A handler may unregister itself while it is told: walk a copy.
    const auto handlers = m_handlers;
    for (const auto& weak : handlers)
        if (const auto handler = weak.lock())
            f(*handler);
}

bool CommSMSManager::startEngine()
{
    if (!m_device)
        return false;
    if (!m_timer.isActive()) {
        m_timer.start(tickMs);
        raise([](CommEventHandler& h) { emit h.EngineStatus(1); });
    }
    return true;
}

void CommSMSManager::stopEngine()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    if (m_device)
        m_device->disconnectDevice();
    raise([](CommEventHandler& h) { emit h.EngineStatus(0); });
}

int CommSMSManager::testDevice()
{
    if (!m_device)
        return CommDeviceError::PortNotOpened;
    QStringList info;
    const int result = m_device->testDevice(info);
    if (result == CommDeviceError::Ok)
        raise([&](CommEventHandler& h) { emit h.DeviceInfo(info); });
    return result;
}

bool CommSMSManager::acceptable(const std::shared_ptr<CommMessage>& message)
{
    return message && CommGlobal::stampIsValid(*message) && !message->Phone.trimmed().isEmpty()
        && !message->Text.isEmpty();
}

void CommSMSManager::insertOrdered(std::shared_ptr<CommMessage> message)
{
    // Delivery order; equal times keep their arrival order.
    auto at = m_queue.begin();
    while (at != m_queue.end() && at->message->DeliveryDate <= message->DeliveryDate)
        ++at;
    m_queue.insert(at, Queued { std::move(message), {} });
    queueChanged();
}

bool CommSMSManager::sendMessage(std::shared_ptr<CommMessage>& message)
{
    if (!acceptable(message))
        return false;
    message->m_key = QStringLiteral("M%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(++m_lastKey);
    insertOrdered(std::make_shared<CommMessage>(*message));
    return true;
}

bool CommSMSManager::updateMessage(const std::shared_ptr<CommMessage>& message)
{
    if (!acceptable(message))
        return false;
    const auto it = std::find_if(m_queue.begin(), m_queue.end(),
                                 [&](const Queued& q) { return q.message->Key() == message->Key(); });
    if (it == m_queue.end())
        return false;
    m_queue.erase(it);
    insertOrdered(std::make_shared<CommMessage>(*message));
    return true;
}

int CommSMSManager::getQueueCount(const QString& filter) const
{
    int count = 0;
    for (const auto& q : m_queue)
        if (filter.isEmpty() || q.message->Origin == filter)
            ++count;
    return count;
}

QString CommSMSManager::getQueue(int) const
{
    QString xml = QStringLiteral("<queue>");
    for (const auto& q : m_queue)
        xml += q.message->toXml();
    return xml + QStringLiteral("</queue>");
}

void CommSMSManager::addEventHandler(const std::shared_ptr<CommEventHandler>& handler)
{
    if (handler)
        m_handlers.push_back(handler);
}

void CommSMSManager::removeEventHandler(const std::shared_ptr<CommEventHandler>& handler)
{
    std::erase_if(m_handlers, [&](const std::weak_ptr<CommEventHandler>& w) {
        const auto h = w.lock();
        return !h || h == handler;
    });
}

void CommSMSManager::queueChanged()
{
    const int count = static_cast<int>(m_queue.size());
    raise([count](CommEventHandler& h) { emit h.SMSQueueChanged(count); });
}

void CommSMSManager::sendDue()
{
    // A device that waits (a test) serves the event loop meanwhile; the next tick sends.
    if (m_sending || !m_device || m_device->isBusy())
        return;
    m_sending = true;
    // The device waits on the event loop: held here, and this manager watched, since a
    // window may stop the engine or end the program meanwhile.
    const std::shared_ptr<CommSMSDevice> device = m_device;
    const QPointer<CommSMSManager> self(this);
    const bool running = m_timer.isActive();
    const QDateTime now = QDateTime::currentDateTime();
    bool changed = false;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (it->message->DeliveryDate > now)
            break;
        if (it->nextAttempt.isValid() && it->nextAttempt > now) {
            ++it;
            continue;
        }
        const auto message = it->message;
        const int result = device->sendText(message->Phone, message->Text);
        if (!self)
            return;
        // The queue may have changed meanwhile: find the message again by its key.
        it = std::find_if(m_queue.begin(), m_queue.end(), [&](const Queued& q) { return q.message->Key() == message->Key(); });
        CommLogEntry entry { QDateTime::currentDateTime(), message, result == CommDeviceError::Ok ? 0 : 1,
                             result == CommDeviceError::Ok ? 0 : result };
        if (result == CommDeviceError::Ok) {
            if (message->LogIfSuccessful)
                m_logger->write(entry);
            it = it == m_queue.end() ? m_queue.begin() : m_queue.erase(it);
            changed = true;
            if (running && !m_timer.isActive())
                break; // stopped while the message went out
            continue;
        }
        m_logger->write(entry);
        if (it != m_queue.end())
            it->nextAttempt = now.addMSecs(retryDelayMs);
        if (running && !m_timer.isActive())
            break;
        // A device that does not answer fails every other message too.
        if (result != CommDeviceError::BadNumber && result != CommDeviceError::BadText
            && result != CommDeviceError::SendRefused)
            break;
        it = it == m_queue.end() ? m_queue.begin() : std::next(it);
    }
    m_sending = false;
    if (changed)
        queueChanged();
}
