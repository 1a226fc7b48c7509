#include "QtBaseTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace QtBaseTranslation {
namespace {
std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
}

bool install(const QLocale& language, const QString& folder)
{
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    const QString name = QStringLiteral("qtbase");
    const QString separator = QStringLiteral("_");
    auto translator = std::make_unique<QTranslator>();
    const bool found = translator->load(language, name, separator, from)
                       || translator->load(QLocale(language.language()), name, separator, from);
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    if (!found)
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed() = std::move(translator);
    return true;
}

} // namespace QtBaseTranslation
