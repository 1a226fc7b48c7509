#pragma once

#include "ScopedEnv.h"
#include "ServerSettings.h"
#include "modMain.h"

#include <QLocale>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A user of their own (settings, logs, key file), English texts, servers on loopback.
struct ServerFixture : ::testing::Test {
    ServerFixture()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~ServerFixture() override
    {
        modMain::releaseGlobals();
        QLocale::setDefault(QLocale::system());
    }

    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }
    static bool portIsFree(quint16 port)
    {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, port);
    }

    QTemporaryDir home;
    ScopedEnv config { "XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit() };
    ScopedEnv state { "XDG_STATE_HOME", home.filePath("state").toLocal8Bit() };
    ScopedEnv data { "XDG_DATA_HOME", home.filePath("data").toLocal8Bit() };
    ServerSettings settings;
};
