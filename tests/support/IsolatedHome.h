#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Points HOME and every XDG folder at a temporary home of the test program's own, so a test binary
// started from an IDE or a shell never reads or writes the developer's real data. The folder lives
// until the program ends.
class IsolatedHome {
public:
    IsolatedHome()
    {
        if (!m_home.isValid())
            qFatal("cannot create a temporary home for the tests");
        const QString runtime = m_home.filePath(QStringLiteral("runtime"));
        for (const char* sub : {"data", "config", "cache", "state", "runtime"})
            QDir().mkpath(m_home.filePath(QString::fromLatin1(sub)));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("state"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    IsolatedHome(const IsolatedHome&) = delete;
    IsolatedHome& operator=(const IsolatedHome&) = delete;

private:
    QTemporaryDir m_home;
};
