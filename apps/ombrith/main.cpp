#include "AboutBox.h"
#include "SuiteResources.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ombrith"));
    QApplication::setWindowIcon(SuiteResources::suiteIcon());
    AboutBox::show();
    return 0;
}
