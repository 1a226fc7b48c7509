#include "ServerProcess.h"

#include "PipedSpawn.h"

#include <QFile>
#include <QProcess>

#include <vector>

namespace ServerProcess {

bool startPiped(const QString& executable, const QStringList& arguments, int& readFd, int& writeFd)
{
    // Made before the start: the child shares this process's memory and allocates nothing.
    std::vector<QByteArray> strings{QFile::encodeName(executable)};
    for (const QString& a : arguments)
        strings.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    return PipedSpawn::start(argv.data(), readFd, writeFd);
}

bool startDetached(const QString& executable, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace ServerProcess
