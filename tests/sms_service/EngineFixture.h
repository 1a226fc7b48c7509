#pragma once

#include "FakeDevice.h"
#include "RecordingClient.h"
#include "SMSSender.h"
#include "ScopedEnv.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

// An engine over a temporary data folder, a fake device, a clock the test sets and a
// yield the test scripts; one recording client attached.
class EngineFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScopedEnv dataHome{"XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8()}; // the PIN's key file
    QDateTime clock = QDateTime(QDate(2024, 5, 10), QTime(12, 0));
    QList<std::function<void()>> atYield; // one action per yield, in turn
    int yields = 0;
    int devicesMade = 0;
    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
    KeepAlive keepAlive;
    RecordingClient client;
    std::unique_ptr<SMSSender> engine;

    void SetUp() override
    {
        engine = makeEngine();
        engine->attachClient(&client);
        device->calls.clear();
    }
    void TearDown() override
    {
        if (engine)
            engine->detachClient(&client);
        engine.reset();
    }

    std::unique_ptr<SMSSender> makeEngine(bool scriptedYield = true)
    {
        SMSSenderSetup setup;
        setup.dataFolder = folder();
        setup.createDevice = [this](DeviceTypeEnum) -> std::shared_ptr<IDeviceSender> {
            ++devicesMade;
            if (devicesMade > 1) // every remake gets a fresh device with the same script
                device = std::make_shared<FakeDevice>(*device), device->calls.clear();
            return device;
        };
        setup.now = [this] { return clock; };
        if (scriptedYield)
            setup.yield = [this] {
                if (yields < atYield.size())
                    atYield[yields]();
                ++yields;
            };
        setup.keepAlive = &keepAlive;
        return std::make_unique<SMSSender>(std::move(setup));
    }

    QString folder() const { return dir.filePath(QStringLiteral("Tessaly10")); }
    QString queueFile() const { return folder() + QStringLiteral("/Tessaly10.dat"); }

    static Variant at(int hour, int minute = 0) { return Variant::fromDateTime(QDateTime(QDate(2024, 5, 10), QTime(hour, minute))); }

    void tick() { engine->tmrPseudoThread_Timer(3000); }

    QStringList queuedPhones() const
    {
        QStringList phones;
        for (const QueueRow& row : engine->GetQueueItems())
            phones.append(row.phone);
        return phones;
    }
    QStringList deviceCalls() { return std::exchange(device->calls, {}); }
};
