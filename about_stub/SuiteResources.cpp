#include "SuiteResources.h"

namespace SuiteResources {

QIcon suiteIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/about_stub/resources/Verno%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace SuiteResources
