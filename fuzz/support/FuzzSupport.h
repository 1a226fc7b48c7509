#pragma once

#include <QByteArray>
#include <QString>

// What every fuzz target shares: one headless application and a scratch folder.
namespace FuzzSupport {

// Once per process: HOME and the XDG folders point into a temporary folder, so no input
// touches the user's files, and a QApplication on the offscreen platform exists.
void start();

// A folder of this process for the files an input is written to.
QString scratch();

// Writes the bytes to a file in the scratch folder and answers its path.
QString writeScratch(const QString& name, const QByteArray& bytes);

// Reports a broken property of the code under test and aborts, so libFuzzer keeps the input.
[[noreturn]] void fail(const char* what, const QString& detail = QString());

} // namespace FuzzSupport
