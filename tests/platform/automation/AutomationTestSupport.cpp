#include "AutomationTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QThread>

namespace AutomationTest {

void registerServerOnce()
{
    static QTemporaryDir data;
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QProcess reg;
    reg.start(serverPath, {QStringLiteral("--register")});
    ASSERT_TRUE(reg.waitForFinished(10000));
    ASSERT_EQ(reg.exitCode(), 0);
}

void Fixture::SetUp()
{
    registerServerOnce();
    ASSERT_TRUE(m_runtime.isValid());
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void Fixture::TearDown()
{
    // Free once its server has ended (a killed one leaves a stale lock, which counts as free).
    const QString path = m_runtime.path() + QStringLiteral("/Verno/automation_test_server.lock");
    QLockFile lock(path);
    lock.setStaleLockTime(0);
    EXPECT_TRUE(eventually([&] { return !QFile::exists(path) || lock.tryLock(0); }))
        << "the multi-use server outlived its clients";
}

RaisedError errorOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const RaisedError& e) {
        return e;
    }
    return RaisedError(0, {});
}

bool eventually(const std::function<bool()>& condition, int timeoutMs)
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

void RawPeer::send(const QByteArray& line)
{
    m_device->write(line + '\n');
    if (auto* s = qobject_cast<QLocalSocket*>(m_device))
        s->flush();
}

QJsonObject RawPeer::next(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_device->canReadLine()) {
        if (deadline.hasExpired() || !m_device->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return {};
    }
    QByteArray line = m_device->readLine();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << "not a protocol line: " << line.constData();
    return doc.object();
}

bool RawPeer::closedWithin(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        m_device->readAll();
        if (auto* s = qobject_cast<QLocalSocket*>(m_device); s && s->state() == QLocalSocket::UnconnectedState)
            return true;
        if (auto* p = qobject_cast<QProcess*>(m_device); p && p->state() == QProcess::NotRunning)
            return true;
        m_device->waitForReadyRead(50);
    }
    return false;
}

} // namespace AutomationTest
