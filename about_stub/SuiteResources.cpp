#include "SuiteResources.h"

#include "DeferredIconEngine.h"

namespace SuiteResources {

QIcon suiteIcon()
{
    // A window shows one or two sizes: the others are not read at start.
    QList<DeferredIconEngine::Picture> pictures;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/about_stub/resources/Verno%1.png").arg(size);
        pictures.append({size, [file, size] {
                             QIcon icon;
                             icon.addFile(file, QSize(size, size));
                             return icon;
                         }});
    }
    return QIcon(new DeferredIconEngine(std::move(pictures)));
}

QIcon windowIcon()
{
    return QIcon::fromTheme(QStringLiteral("verno-suite"), suiteIcon());
}

} // namespace SuiteResources
