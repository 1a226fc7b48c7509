#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

#include <poll.h>
#include <unistd.h>

// A server program for tests of how servers are started: a shell script that says its
// name on its first line, then runs what it is given.
inline QString scriptServer(const QTemporaryDir& folder, const char* name, const QByteArray& then)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write(QByteArray("#!/bin/sh\necho ") + name + '\n' + then + '\n');
    script.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// One line read from a server, or what arrived of it within a few seconds.
inline std::string lineFrom(int fd)
{
    std::string line;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 5000) == 1 && ::read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}
