#pragma once

#include "ScopedEnv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

// Waits for a condition while the event loop runs; false once the time is up.
inline bool eventually(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// A program under test in a home of its own (data, config, state, a 0700 runtime folder),
// registered there before each test.
class ProgramHomeTest : public ::testing::Test {
protected:
    explicit ProgramHomeTest(QString vsProgram) : m_program(std::move(vsProgram)) {}

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(home.filePath("runtime")));
        QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess reg;
        reg.setProcessChannelMode(QProcess::ForwardedChannels);
        reg.start(m_program, {QStringLiteral("--register")});
        ASSERT_TRUE(reg.waitForFinished(30000));
        ASSERT_EQ(reg.exitCode(), 0);
    }

    QTemporaryDir home;
    ScopedEnv homeEnv{"HOME", QFile::encodeName(home.path())};
    ScopedEnv data{"XDG_DATA_HOME", QFile::encodeName(home.filePath("data"))};
    ScopedEnv config{"XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config"))};
    ScopedEnv state{"XDG_STATE_HOME", QFile::encodeName(home.filePath("state"))};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", QFile::encodeName(home.filePath("runtime"))};

private:
    const QString m_program;
};
