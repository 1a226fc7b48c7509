#pragma once

#include "RaisedError.h"

#include <QByteArray>
#include <QIODevice>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace AutomationTest {

inline const QString serverPath = QStringLiteral(AUTOMATION_TEST_SERVER);
inline const QString singleProbe = QStringLiteral("Verno.TestProbe");
inline const QString sharedProbe = QStringLiteral("Verno.TestSharedProbe");

// Points XDG_DATA_HOME at a folder of this test program and registers the test server
// there, once.
void registerServerOnce();

// Each test gets its own runtime folder, so its multi-use servers are its own.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    // Waits for this test's multi-use server to end, as it must once its clients are gone.
    void TearDown() override;

    QTemporaryDir m_runtime;
};

// The error a body raises; number 0 when it raises none.
RaisedError errorOf(const std::function<void()>& body);

// Polls the condition, running events, up to the time-out.
bool eventually(const std::function<bool()>& condition, int timeoutMs = 5000);

// Speaks the protocol by hand over a device (a server's pipe or a socket).
class RawPeer {
public:
    explicit RawPeer(QIODevice* device) : m_device(device) {}
    void send(const QByteArray& line);
    // The next line as JSON; an empty object when none came or the device closed.
    QJsonObject next(int timeoutMs = 5000);
    // Sends a request and answers the reply.
    QJsonObject ask(const QByteArray& line) { send(line); return next(); }
    // True once the peer has closed (no more data, read channel ended).
    bool closedWithin(int timeoutMs);

private:
    QIODevice* m_device;
};

} // namespace AutomationTest
