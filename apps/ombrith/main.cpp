#include "AboutBox.h"
#include "Notifier.h"
#include "SuiteResources.h"
#include "WidgetNotifier.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ombrith"));
    Notifier::install(std::make_shared<WidgetNotifier>());
    QApplication::setWindowIcon(SuiteResources::suiteIcon());
    AboutBox::show();
    return 0;
}
