#include "SuiteResources.h"

namespace SuiteResources {

QIcon suiteIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/about_stub/resources/Verno%1.png").arg(size), QSize(size, size));
    return icon;
}

QIcon windowIcon()
{
    return QIcon::fromTheme(QStringLiteral("verno-suite"), suiteIcon());
}

} // namespace SuiteResources
