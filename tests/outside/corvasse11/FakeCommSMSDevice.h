#pragma once

#include "CommSMSDevice.h"

#include <QList>
#include <QPair>

// A device that answers from a script: one result per send, then Ok.
class FakeDevice : public CommSMSDevice {
public:
    int connectDevice() override { return CommDeviceError::Ok; }
    void disconnectDevice() override {}
    bool isConnected() const override { return true; }
    int sendText(const QString& phone, const QString& text) override
    {
        sent.append({ phone, text });
        return results.isEmpty() ? CommDeviceError::Ok : results.takeFirst();
    }
    int testDevice(QStringList& info) override
    {
        info = QStringList(10, QStringLiteral("v"));
        return testResult;
    }

    QList<int> results;
    QList<QPair<QString, QString>> sent;
    int testResult = CommDeviceError::Ok;
};
