#pragma once

#include "CommSMSDevice.h"

#include <QList>
#include <QPair>

#include <functional>

// A device that answers from a script: one result per send, then Ok.
class FakeDevice : public CommSMSDevice {
public:
    int connectDevice() override { return CommDeviceError::Ok; }
    void disconnectDevice() override {}
    bool isConnected() const override { return true; }
    int sendText(const QString& phone, const QString& text) override
    {
        sent.append({ phone, text });
        if (duringSend)
            std::exchange(duringSend, nullptr)(phone); // what the event loop runs while the modem waits
        return results.isEmpty() ? CommDeviceError::Ok : results.takeFirst();
    }
    int testDevice(QStringList& info) override
    {
        info = QStringList(10, QStringLiteral("v"));
        return testResult;
    }

    QList<int> results;
    std::function<void(const QString& phone)> duringSend; // once, inside the next send
    QList<QPair<QString, QString>> sent;
    int testResult = CommDeviceError::Ok;
};
