#pragma once

#include "DeviceKylix.h"
#include "EventHandler.h"
#include "IDeviceSender.h"
#include "ISMSSenderEvents.h"
#include "KeepAlive.h"
#include "Queue.h"
#include "RaisedError.h"
#include "ServiceDefines.h"
#include "Variant.h"
#include "modSender.h"

#include <QCoreApplication>
#include <QDateTime>

#include <functional>
#include <memory>

class clsKeyValueList;
class clsTimer;

using DeviceFactory = std::function<std::shared_ptr<IDeviceSender>(DeviceTypeEnum)>;

// What the engine is made with; the defaults are the running service's.
struct SMSSenderSetup {
    QString dataFolder = modSender::serviceDataFolder();
    // Makes the device of a type; nullptr (or no factory) when the type has no device.
    DeviceFactory createDevice = DeviceKylix::create;
    // The local date and time that delivery dates are compared with.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // Runs waiting client calls and timer events once per sending attempt.
    std::function<void()> yield = [] { QCoreApplication::processEvents(); };
    KeepAlive* keepAlive = &KeepAlive::process();
};

// The sending engine: owns the queue, the device and the 3000 ms timer whose tick sends
// every due message, earliest first. Device trouble and results arrive as events at the
// attached clients; errors of the queue, its file and the settings file reach the caller.
// One thread: client calls run inside a tick only at its yield and while the device waits
// for the modem (its waits run the event loop), where clearing and restarting are deferred
// to the tick's end. A tick that comes while a TestDevice waits does nothing, as one that
// comes during a tick.
class SMSSender {
public:
    explicit SMSSender(SMSSenderSetup setup = {});
    ~SMSSender();
    SMSSender(const SMSSender&) = delete;
    SMSSender& operator=(const SMSSender&) = delete;

    bool Processing() const { return mbProcessing; }
    EngineStatusEnum EngineStatus() const;
    Variant RequestStopProcessing();
    // ERR_DEVICE_UNITIALIZED, with no event, without a device. During a tick the device
    // answers from the tick's connection.
    qint32 TestDevice();
    // All or nothing: every pair is checked before one commit. Nothing queued for nullptr.
    void SendList(const clsKeyValueList* smsList, const Variant& deliveryDate);
    void Send(const QString& phone, const QString& Message, const Variant& deliveryDate);
    void StartEngine();
    void StopEngine();
    qint32 queueCount() const;
    QList<QueueRow> GetQueueItems() const;
    void SetQueueItems(const QList<QueueRow>& Value);
    void ClearQueue();
    void Restart();
    // Reads the settings and makes the device; False (the device kept) when the settings
    // name no known device type.
    bool initSender();

    // A client receives every event and holds the process; when the last one leaves with
    // the timer off the engine lets go of the process too (queued messages stay in the file).
    void attachClient(ISMSSenderEvents* client);
    void detachClient(ISMSSenderEvents* client);

    // The engine holds the process (the keep-alive form is loaded).
    bool idleFormLoaded() const { return m_idleFormLoaded; }
    bool retryPending() const { return mbRetryPending; }

    // The timer's tick; never raises: an error inside it is reported as WarningError(-1, "").
    void tmrPseudoThread_Timer(qint32 lMilliseconds);

private:
    struct Tick {
        bool deviceOpen = false;
        bool retryLeft = false;
    };

    SMSSenderSetup m_setup;
    std::unique_ptr<clsTimer> tmrPseudoThread;
    std::unique_ptr<Queue> moQueue;
    std::shared_ptr<EventHandler> moEventHandler;
    std::shared_ptr<IDeviceSender> moDevice;
    VariantList m_deviceSettings;
    // Settings whose PIN the device refused, and the code it gave: never offered again.
    struct RefusedSettings {
        VariantList settings;
        qint32 code = 0;
    };
    QList<RefusedSettings> m_refusedSettings;
    bool mbProcessing = false;
    bool mbStopRequested = false;
    bool mbClearRequested = false;
    bool mbRestartRequested = false;
    bool mbRetryPending = false;
    bool mbTesting = false; // a TestDevice outside a tick holds the device
    bool m_idleFormLoaded = false;
    bool m_tickHold = false; // a tick of the running engine holds the process until it ends
    QList<ISMSSenderEvents*> m_clients;

    bool createDevice(DeviceTypeEnum deviceType, const VariantList& settings);
    bool isDue(const QueueRow& item) const;
    bool openDevice(IDeviceSender& device);
    void sendDueMessages(Tick& tick);
    void finishTick(const Tick& tick);
    void recoverTick(Tick& tick, const RaisedError& error);
    void clearAtTickEnd();
    void showIdleForm();
    void unloadIdleForm();
    void releaseTickHold();

    template <class Event>
    void raise(Event&& event);
};
