#pragma once

#include <QString>
#include <QStringList>

// Starting server programs for clients. Servers run on their own: a client that lets go
// of its object (or ends) does not end the server, which may still show a window.
namespace ServerProcess {

// Starts the program with its stdin and stdout on two new pipes; the caller gets the
// other ends (both close-on-exec). False when the pipes or the process cannot be made.
bool startPiped(const QString& executable, const QStringList& arguments, int& readFd, int& writeFd);

// Starts the program with stdin and stdout on /dev/null.
bool startDetached(const QString& executable, const QStringList& arguments);

} // namespace ServerProcess
