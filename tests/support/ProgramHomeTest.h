#pragma once

#include "ScopedEnv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Programs under test in a home of their own (data, config, state, a 0700 runtime folder).
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(home.filePath("runtime")));
        QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The processes of the program that run in this home.
    QList<qint64> processesOf(const QString& vsProgram) const
    {
        const QString executable = QFileInfo(vsProgram).canonicalFilePath();
        const QByteArray homeEntry = "HOME=" + QFile::encodeName(home.path());
        QList<qint64> found;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool isPid = false;
            const qint64 pid = entry.toLongLong(&isPid);
            if (!isPid || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != executable)
                continue;
            QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
            if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(homeEntry))
                found << pid;
        }
        return found;
    }

    QTemporaryDir home;
    ScopedEnv homeEnv{"HOME", QFile::encodeName(home.path())};
    ScopedEnv data{"XDG_DATA_HOME", QFile::encodeName(home.filePath("data"))};
    ScopedEnv config{"XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config"))};
    ScopedEnv state{"XDG_STATE_HOME", QFile::encodeName(home.filePath("state"))};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", QFile::encodeName(home.filePath("runtime"))};
};

// A program under test in a home of its own, registered there before each test.
class ProgramHomeTest : public HomeTest {
protected:
    explicit ProgramHomeTest(QString vsProgram) : m_program(std::move(vsProgram)) {}

    void SetUp() override
    {
        HomeTest::SetUp();
        QProcess reg;
        reg.setProcessChannelMode(QProcess::ForwardedChannels);
        reg.start(m_program, {QStringLiteral("--register")});
        ASSERT_TRUE(reg.waitForFinished(30000));
        ASSERT_EQ(reg.exitCode(), 0);
    }

private:
    const QString m_program;
};
