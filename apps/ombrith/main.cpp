#include "AboutBox.h"
#include "Notifier.h"
#include "ProgramCommandLine.h"
#include "ProgramIdentity.h"
#include "ProgramLog.h"
#include "SuiteResources.h"
#include "WidgetNotifier.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const ProgramIdentity identity{QStringLiteral("Ombrith"), QStringLiteral("example.verno.Ombrith")};
    identity.apply();
    ProgramCommandLine commandLine(QStringLiteral("Shows the suite's about box."));
    if (const std::optional<int> end = commandLine.parse(argc, argv))
        return *end;
    ProgramLog::install(identity.applicationName);

    QApplication app(argc, argv);
    Notifier::install(std::make_shared<WidgetNotifier>());
    QApplication::setWindowIcon(SuiteResources::windowIcon());
    AboutBox::show();
    return 0;
}
