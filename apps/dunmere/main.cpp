#include "InstanceLock.h"
#include "PosFramework.h"
#include "ProcessEnd.h"
#include "modDunmereSpecifications.h"
#include "modDunmereMain.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dunmere"));
    QApplication::setApplicationDisplayName(modDunmereSpecifications::programTitle());

    const InstanceLock instance(QStringLiteral("Dunmere"));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    modMain::StartInfo start;
    start.commandLine = arguments.join(QLatin1Char(' '));
    start.previousInstance = instance.anotherRunning();
    start.executablePath = QApplication::applicationFilePath();

    int code = 0;
    switch (modMain::Main(start)) {
    case modMain::Outcome::Run: code = QApplication::exec(); break;
    case modMain::Outcome::End: code = 0; break;
    case modMain::Outcome::Abort: code = 1; break;
    }
    if (const auto requested = ProcessEnd::requested())
        code = *requested;
    modDunmereSpecifications::releaseProcessState();
    PosFramework::reset();
    return code;
}
