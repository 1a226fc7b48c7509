#include "FuzzSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {
QTemporaryDir& home()
{
    static QTemporaryDir dir;
    return dir;
}
}

void FuzzSupport::start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    const QString root = home().path();
    for (const char* name : {"data", "config", "cache", "state", "runtime", "scratch"})
        QDir(root).mkpath(QString::fromLatin1(name));
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_STATE_HOME", (root + QStringLiteral("/state")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: nothing may outlive it at exit.
    static QApplication* app = new QApplication(argc, argv);
    Q_UNUSED(app);
    // Nothing here runs an event loop to its end; a released lock must not quit one.
    QCoreApplication::setQuitLockEnabled(false);
}

QString FuzzSupport::scratch()
{
    return home().path() + QStringLiteral("/scratch");
}

QString FuzzSupport::writeScratch(const QString& name, const QByteArray& bytes)
{
    const QString path = scratch() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("cannot write the scratch file", path);
    return path;
}

void FuzzSupport::fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "fuzz: %s\n%s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}
