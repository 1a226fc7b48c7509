#include "SMSSender.h"

#include "LogCategories.h"
#include "OleDate.h"
#include "clsKeyValueList.h"
#include "clsTimer.h"

#include <QScopeGuard>

namespace {

constexpr qint32 tickInterval = 3000;

bool isPinRefusal(qint32 code)
{
    return code == ERR_INCORRECT_PASSWORD || code == ERR_SIM_PUK_REQUIRED;
}

void logError(const char* what, const RaisedError& error)
{
    qCWarning(lcSmsService, "%s: error %d (%s) %s", what, error.number, qPrintable(error.source),
              qPrintable(error.description));
}

bool sameSettings(const VariantList& a, const VariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!a[i].identical(b[i]))
            return false;
    return true;
}

} // namespace

SMSSender::SMSSender(SMSSenderSetup setup) : m_setup(std::move(setup))
{
    tmrPseudoThread = std::make_unique<clsTimer>();
    moQueue = std::make_unique<Queue>(m_setup.dataFolder);
    moEventHandler = std::make_shared<EventHandler>();

    tmrPseudoThread->setEnabled(false);
    tmrPseudoThread->setInterval(tickInterval);
    tmrPseudoThread->setTimerType(1);
    tmrPseudoThread->setResolution(1);

    QObject::connect(tmrPseudoThread.get(), &clsTimer::Timer, tmrPseudoThread.get(),
                     [this](qint32 ms) { tmrPseudoThread_Timer(ms); });
    QObject::connect(moQueue.get(), &Queue::QueueChanged, moQueue.get(),
                     [this](qint32 size) { raise([size](ISMSSenderEvents& c) { c.SMSQueueChanged(size); }); });
    QObject::connect(moEventHandler.get(), &EventHandler::warningError, moEventHandler.get(),
                     [this](qint32 code, const QString& extra) {
                         raise([code, &extra](ISMSSenderEvents& c) { c.WarningError(code, extra); });
                     });
    QObject::connect(moEventHandler.get(), &EventHandler::deviceInfo, moEventHandler.get(),
                     [this](const DeviceInformation& info) {
                         raise([&info](ISMSSenderEvents& c) { c.DeviceInfo(info); });
                     });

    initSender();
    StartEngine(); // no client is attached yet, so its EngineStatus reaches nobody
}

SMSSender::~SMSSender()
{
    tmrPseudoThread->setEnabled(false);
    tmrPseudoThread.reset();
    moQueue.reset();
    if (moDevice) {
        try {
            moDevice->Release();
        } catch (...) {
            logError("the device could not be released", RaisedError::current());
        }
    }
    unloadIdleForm();
    releaseTickHold();
    moDevice.reset();
    moEventHandler.reset();
}

template <class Event>
void SMSSender::raise(Event&& event)
{
    // A client may leave inside its handler; one that fails does not keep the others from
    // hearing the event.
    const QList<ISMSSenderEvents*> clients = m_clients;
    for (ISMSSenderEvents* client : clients) {
        if (!m_clients.contains(client))
            continue;
        try {
            event(*client);
        } catch (...) {
            logError("a client's event handler failed", RaisedError::current());
        }
    }
}

EngineStatusEnum SMSSender::EngineStatus() const
{
    return tmrPseudoThread->getEnabled() ? engineRunning : engineStopped;
}

Variant SMSSender::RequestStopProcessing()
{
    mbStopRequested = true;
    return {};
}

qint32 SMSSender::TestDevice()
{
    // The test may wait on the device: a Restart meanwhile drops moDevice, not this one.
    const std::shared_ptr<IDeviceSender> device = moDevice;
    if (!device)
        return ERR_DEVICE_UNITIALIZED;
    if (mbProcessing)
        return device->TestDevice(); // the tick's connection answers
    // No tick starts on the device while the test holds it.
    mbTesting = true;
    const auto tested = qScopeGuard([this] { mbTesting = false; });
    return device->TestDevice();
}

void SMSSender::SendList(const clsKeyValueList* smsList, const Variant& deliveryDate)
{
    if (smsList) {
        const double date = deliveryDate.toDate();
        const qint32 count = smsList->getCount();
        QList<QueueRow> rows;
        rows.reserve(count);
        for (qint32 i = 0; i < count; ++i) {
            rows.append(QueueRow{0, smsList->keyAt(i), smsList->valueAt(i), date});
            QueueStore::validate(rows.last());
        }
        for (const QueueRow& row : rows)
            moQueue->AddItem(row.phone, row.message, row.deliveryDate, false);
        moQueue->commitUpdate();
    }
    showIdleForm();
}

void SMSSender::Send(const QString& phone, const QString& Message, const Variant& deliveryDate)
{
    moQueue->AddItem(phone, Message, deliveryDate.toDate(), true);
    showIdleForm();
}

void SMSSender::StartEngine()
{
    mbStopRequested = false;
    showIdleForm();
    tmrPseudoThread->setEnabled(true);
    raise([](ISMSSenderEvents& c) { c.EngineStatus(engineRunning); });
}

void SMSSender::StopEngine()
{
    mbStopRequested = true;
    tmrPseudoThread->setEnabled(false);
    unloadIdleForm();
    releaseTickHold(); // a stopped engine holds nothing, also while its last tick ends
    raise([](ISMSSenderEvents& c) { c.EngineStatus(engineStopped); });
}

qint32 SMSSender::queueCount() const
{
    return moQueue->Count();
}

QList<QueueRow> SMSSender::GetQueueItems() const
{
    return moQueue->GetQueueItems();
}

void SMSSender::SetQueueItems(const QList<QueueRow>& Value)
{
    moQueue->SetQueueItems(Value);
}

void SMSSender::ClearQueue()
{
    if (mbProcessing) {
        mbStopRequested = true;
        mbClearRequested = true;
        return;
    }
    const bool enabled = tmrPseudoThread->getEnabled();
    tmrPseudoThread->setEnabled(false);
    try {
        moQueue->Clear();
    } catch (...) {
        tmrPseudoThread->setEnabled(enabled);
        throw;
    }
    tmrPseudoThread->setEnabled(enabled);
}

void SMSSender::Restart()
{
    StopEngine();
    if (mbProcessing) {
        mbRestartRequested = true;
        return;
    }
    if (initSender())
        StartEngine();
}

bool SMSSender::initSender()
{
    DeviceSettingsType settings;
    if (!modSender::loadDeviceSettings(settings, m_setup.dataFolder) || settings.DeviceType != DeviceKylix)
        return false;
    const VariantList array = {Variant(settings.PINCode), Variant(settings.ConnectionMode),
                               Variant(settings.ConnectionProtocol), Variant(settings.ConnectionParameter)};
    return createDevice(settings.DeviceType, array);
}

bool SMSSender::createDevice(DeviceTypeEnum deviceType, const VariantList& settings)
{
    if (moDevice) {
        moDevice->Release();
        moDevice.reset();
    }
    if (deviceType != DeviceKylix || !m_setup.createDevice)
        return false;
    moDevice = m_setup.createDevice(deviceType);
    if (!moDevice)
        return false;
    m_deviceSettings = settings;
    moDevice->setEventHandler(moEventHandler);
    return moDevice->Init({Variant(settings)});
}

void SMSSender::attachClient(ISMSSenderEvents* client)
{
    m_clients.append(client);
    m_setup.keepAlive->acquire();
}

void SMSSender::detachClient(ISMSSenderEvents* client)
{
    if (!m_clients.removeOne(client))
        return;
    if (m_clients.isEmpty() && !tmrPseudoThread->getEnabled())
        unloadIdleForm(); // no tick would come to let go of the process
    m_setup.keepAlive->release();
}

void SMSSender::showIdleForm()
{
    if (m_idleFormLoaded)
        return;
    m_idleFormLoaded = true;
    m_setup.keepAlive->acquire();
}

void SMSSender::unloadIdleForm()
{
    if (!m_idleFormLoaded)
        return;
    m_idleFormLoaded = false;
    m_setup.keepAlive->release();
}

void SMSSender::releaseTickHold()
{
    if (!std::exchange(m_tickHold, false))
        return;
    m_setup.keepAlive->release();
}

bool SMSSender::isDue(const QueueRow& item) const
{
    return QueueStore::timeline(item.deliveryDate) <= QueueStore::timeline(OleDate::fromDateTime(m_setup.now()));
}

// Opens the device for a tick. Settings whose PIN the device refused are not offered
// again, whichever settings came between: a SIM locks after three wrong PINs.
bool SMSSender::openDevice(IDeviceSender& device)
{
    for (const RefusedSettings& refused : m_refusedSettings) {
        if (sameSettings(refused.settings, m_deviceSettings)) {
            const qint32 code = refused.code;
            raise([code](ISMSSenderEvents& c) { c.WarningError(code, QString()); });
            return false;
        }
    }
    if (device.OpenDevice())
        return true;
    const qint32 code = device.GetLastError();
    if (isPinRefusal(code) && !device.WasCancelled())
        m_refusedSettings.append(RefusedSettings{m_deviceSettings, code});
    return false;
}

void SMSSender::tmrPseudoThread_Timer(qint32)
{
    if (mbProcessing || mbTesting)
        return;
    mbProcessing = true;
    // The last client may leave while the tick waits on the device: a message the modem is
    // taking is then seen through, its removal stored, before the process ends.
    if (tmrPseudoThread->getEnabled()) {
        m_tickHold = true;
        m_setup.keepAlive->acquire();
    }
    Tick tick;
    try {
        sendDueMessages(tick);
        finishTick(tick);
    } catch (...) {
        recoverTick(tick, RaisedError::current());
    }
}

void SMSSender::sendDueMessages(Tick& tick)
{
    QueueRow item;
    const std::shared_ptr<IDeviceSender> device = moDevice;
    moQueue->storeRemovals();
    if (!moQueue->GetItem(item) || !isDue(item) || !device || !openDevice(*device))
        return;
    tick.deviceOpen = true;
    int failures = 0;
    while (moQueue->Count() > 0 && !mbStopRequested) {
        if (!moQueue->GetItem(item))
            break; // the file holds none, whatever its count said: nothing is due
        if (!isDue(item))
            break;
        if (device->SendMessage(item.phone, item.message)) {
            failures = 0;
            mbRetryPending = false;
            moQueue->RemoveItem(item.id);
            const qint32 left = moQueue->Count();
            raise([&item, left](ISMSSenderEvents& c) { c.SMSSent(item.phone, item.message, left); });
        } else {
            if (device->WasCancelled())
                break; // the program ends: the message stays queued, no attempt counted
            ++failures;
            if (failures == 3 && !mbRetryPending) {
                mbRetryPending = true;
                tick.retryLeft = true;
                break;
            }
            if (mbRetryPending) {
                mbRetryPending = false;
                moQueue->RemoveItem(item.id);
                const qint32 code = device->GetLastError();
                raise([&item, code](ISMSSenderEvents& c) { c.SMSSentFailed(item.phone, item.message, code); });
            }
        }
        m_setup.yield();
    }
    tick.deviceOpen = false;
    device->CloseDevice();
}

void SMSSender::finishTick(const Tick& tick)
{
    // A stop asked for during the tick (a clear, a stop, a restart) ends with it, also when
    // it came while the device was being opened and the device did not open.
    mbStopRequested = false;
    if (mbClearRequested) {
        mbClearRequested = false;
        clearAtTickEnd();
    }
    if (mbRestartRequested) {
        mbRestartRequested = false;
        if (initSender())
            StartEngine();
    }
    mbProcessing = false;
    if (!tick.retryLeft)
        unloadIdleForm();
    releaseTickHold();
}

// An error escaped the tick: finish it as a tick would end, so the engine keeps working.
void SMSSender::recoverTick(Tick& tick, const RaisedError& error)
{
    logError("a timer tick failed", error);
    mbStopRequested = false;
    if (tick.deviceOpen) {
        tick.deviceOpen = false;
        try {
            if (moDevice)
                moDevice->CloseDevice();
        } catch (...) {
            logError("the device could not be closed", RaisedError::current());
        }
    }
    if (mbClearRequested) {
        mbClearRequested = false;
        clearAtTickEnd();
    }
    if (mbRestartRequested) {
        mbRestartRequested = false;
        try {
            if (initSender())
                StartEngine();
        } catch (...) {
            logError("the engine could not be restarted", RaisedError::current());
        }
    }
    mbProcessing = false;
    if (!tick.retryLeft)
        unloadIdleForm();
    releaseTickHold();
    raise([](ISMSSenderEvents& c) { c.WarningError(ERR_FAIL, QString()); });
}

// A clear that was asked for during the tick has no caller left to raise to.
void SMSSender::clearAtTickEnd()
{
    try {
        moQueue->Clear();
    } catch (...) {
        logError("the queue could not be cleared", RaisedError::current());
        raise([](ISMSSenderEvents& c) { c.WarningError(ERR_FAIL, QString()); });
    }
}
