#include "modMain.h"

#include "NorvikLocalizer.h"
#include "QtBaseTranslation.h"
#include "ServerSettings.h"
#include "frmService.h"

#include <QPointer>

namespace {
QPointer<frmService> g_window;
std::shared_ptr<SMSService> g_service;
std::unique_ptr<NorvikLocalizer> g_localizer;

// The country letter Windows adds to "ES" for each Spanish-speaking territory.
QChar spanishLetter(QLocale::Territory territory)
{
    switch (territory) {
    case QLocale::Mexico: return 'M';
    case QLocale::Guatemala: return 'G';
    case QLocale::CostaRica: return 'C';
    case QLocale::Panama: return 'A';
    case QLocale::DominicanRepublic: return 'D';
    case QLocale::Venezuela: return 'V';
    case QLocale::Colombia: return 'O';
    case QLocale::Peru: return 'R';
    case QLocale::Argentina: return 'S';
    case QLocale::Ecuador: return 'F';
    case QLocale::Chile: return 'L';
    case QLocale::Uruguay: return 'Y';
    case QLocale::Paraguay: return 'Z';
    case QLocale::Bolivia: return 'B';
    case QLocale::ElSalvador: return 'E';
    case QLocale::Honduras: return 'H';
    case QLocale::Nicaragua: return 'I';
    case QLocale::PuertoRico: return 'U';
    case QLocale::UnitedStates: return 'T';
    default: return 'N';
    }
}
}

namespace modMain {

QString programTitle()
{
    return QStringLiteral("Verno SMS Server");
}

bool startUp(bool anotherInstanceRuns)
{
    // There is no start as an automation server here: only another instance ends it.
    if (anotherInstanceRuns)
        return false;
    g_window = new frmService;
    g_window->load();
    return true;
}

std::shared_ptr<SMSService> getSMSService()
{
    if (!g_service)
        g_service = std::make_shared<SMSService>(ServerSettings());
    return g_service;
}

ILocalizer& getLocalizer()
{
    if (!g_localizer) {
        g_localizer = std::make_unique<NorvikLocalizer>();
        const QString code = languageCodeFor(abbreviatedLanguageName(QLocale()));
        g_localizer->Init(languageFilePath(code), code);
        // Qt's standard buttons and dialogs speak the language of the program's own texts.
        QtBaseTranslation::install(code == QLatin1String("PTG")   ? QLocale(QLocale::Portuguese)
                                   : code == QLatin1String("ESN") ? QLocale(QLocale::Spanish)
                                                                  : QLocale(QLocale::English));
    }
    return *g_localizer;
}

void releaseGlobals()
{
    if (g_window)
        g_window->deleteLater();
    g_window.clear();
    g_service.reset();
    g_localizer.reset();
}

void showServiceWindow()
{
    if (!g_window) {
        g_window = new frmService;
        g_window->load();
    }
    g_window->show();
}

frmService* serviceWindow()
{
    return g_window;
}

QString abbreviatedLanguageName(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Portuguese:
        return locale.territory() == QLocale::Brazil ? QStringLiteral("PTB") : QStringLiteral("PTG");
    case QLocale::Spanish:
        return QStringLiteral("ES") + spanishLetter(locale.territory());
    case QLocale::Catalan: return QStringLiteral("CAT");
    case QLocale::Basque: return QStringLiteral("EUQ");
    case QLocale::Galician: return QStringLiteral("GLC");
    // Its three-letter code, EST, is Windows' name for the Spanish of the United States.
    case QLocale::Estonian: return QStringLiteral("ETI");
    default:
        return QLocale::languageToCode(locale.language(), QLocale::ISO639Part3).toUpper();
    }
}

QString languageCodeFor(const QString& abbreviatedName)
{
    static const QStringList spanish {
        "ESN", "ESS", "ESB", "ESL", "ESO", "ESC", "ESD", "ESF", "ESE", "ESG", "ESH", "ESM",
        "ESI", "ESA", "ESZ", "ESR", "ESU", "ESP", "EST", "ESY", "ESV", "CAT", "EUQ", "GLC",
    };
    const QString name = abbreviatedName.toUpper();
    if (name == QLatin1String("PTG") || name == QLatin1String("PTB"))
        return QStringLiteral("PTG");
    if (spanish.contains(name))
        return QStringLiteral("ESN");
    return QStringLiteral("ENG");
}

QString languageFilePath(const QString& languageCode)
{
    return QStringLiteral(":/sms_server/Resources/Corvasse11.Localization.") + languageCode + QStringLiteral(".xml");
}

}
