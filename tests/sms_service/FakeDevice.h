#pragma once

#include "IDeviceSender.h"
#include "TestPrinting.h"

#include <QStringList>

#include <functional>

// A scriptable device that reports through the relay as the GSM device does: a successful
// open raises DeviceInfo, a failed open or send raises WarningError with the last error.
class FakeDevice : public IDeviceSender {
public:
    bool opens = true;
    qint32 openError = -39;
    // Answers each send in turn; after them every send gives sendsAlways.
    QList<bool> sendResults;
    bool sendsAlways = true;
    qint32 sendError = -20;
    qint32 testResult = 1;
    // Runs inside a send, before it answers (a client call that arrives meanwhile).
    std::function<void(const QString& phone)> duringSend;
    // Sends fail as cut short by the program's end: no answer of the device, no report.
    bool sendsCancelled = false;
    // Runs inside an open, before it answers (a client call while the modem is reached).
    std::function<void()> duringOpen;
    // Runs inside a device test, before it answers.
    std::function<void()> duringTest;

    QStringList calls;
    VariantList initSettings;

    bool Init(const VariantList& settings) override
    {
        calls.append(QStringLiteral("Init"));
        initSettings = settings;
        return true;
    }
    bool OpenDevice() override
    {
        calls.append(QStringLiteral("Open"));
        if (duringOpen)
            duringOpen();
        if (opens) {
            lastError = 0;
            if (relay)
                relay->DeviceInfo(DeviceInformation{"Maker", "M1", "351", "Net", 80, 20, "1.0", "12:00", "+49", "hw"});
            return true;
        }
        lastError = openError;
        if (relay)
            relay->WarningError(lastError, QString());
        return false;
    }
    bool SendMessage(const QString& PhoneNumber, const QString&) override
    {
        calls.append(QStringLiteral("Send ") + PhoneNumber);
        if (duringSend)
            duringSend(PhoneNumber);
        cancelled = sendsCancelled;
        if (cancelled)
            return false;
        bool ok = sendsAlways;
        if (!sendResults.isEmpty())
            ok = sendResults.takeFirst();
        if (ok)
            return true;
        lastError = sendError;
        if (relay)
            relay->WarningError(lastError, QString());
        return false;
    }
    bool CloseDevice() override
    {
        calls.append(QStringLiteral("Close"));
        return true;
    }
    bool Release() override
    {
        calls.append(QStringLiteral("Release"));
        return false;
    }
    void setEventHandler(std::shared_ptr<EventHandler> handler) override { relay = std::move(handler); }
    qint32 GetLastError() override { return lastError; }
    qint32 TestDevice() override
    {
        calls.append(QStringLiteral("Test"));
        if (duringTest)
            duringTest();
        return testResult;
    }
    bool WasCancelled() override { return cancelled; }

private:
    std::shared_ptr<EventHandler> relay;
    qint32 lastError = 0;
    bool cancelled = false;
};
