#include "CommandLineText.h"
#include "InstanceLock.h"
#include "Notifier.h"
#include "PosFramework.h"
#include "ProcessEnd.h"
#include "ProgramCommandLine.h"
#include "ProgramIdentity.h"
#include "ProgramLog.h"
#include "SuiteResources.h"
#include "WidgetNotifier.h"
#include "modDunmereMain.h"
#include "modDunmereSpecifications.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const ProgramIdentity identity{QStringLiteral("Dunmere"), QStringLiteral("example.verno.Dunmere")};
    identity.apply();
    ProgramCommandLine commandLine(
        QStringLiteral("Offline-data recovery: sends the movements recorded while the point of sale worked offline."));
    commandLine.handOnOtherArguments(
        QStringLiteral("arguments"),
        QStringLiteral("Handed to the point-of-sale framework as they stand, options too (after \"--\" also --help "
                       "and --version)."),
        QStringLiteral("[arguments...]"));
    if (const std::optional<int> end = commandLine.parse(argc, argv))
        return *end;
    ProgramLog::install(identity.applicationName);

    QApplication app(argc, argv);
    QApplication::setWindowIcon(SuiteResources::windowIcon());
    Notifier::install(std::make_shared<WidgetNotifier>(modDunmereSpecifications::programTitle()));

    const InstanceLock instance(QStringLiteral("Dunmere"));
    modMain::StartInfo start;
    start.commandLine = CommandLineText::join(commandLine.handedOn());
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
