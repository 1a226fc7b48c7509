#include "StartUp.h"

#include "DataManager.h"
#include "FrameworkSettings.h"
#include "FrameworkTexts.h"
#include "IDataEvents.h"
#include "PosFramework.h"
#include "RaisedError.h"

bool StartUp::start()
{
    PosFramework& framework = PosFramework::instance();
    ApplicationObject& app = framework.application().applicationObject();
    UserInterfaceService& ui = framework.userInterface();
    framework.log().write(QStringLiteral("start %1, command line \"%2\"").arg(app.applicationCode(), m_commandLine));

    if (m_previousInstance) {
        report(ui.text(FrameworkTexts::AlreadyRunning, {app.productName()}));
        return false;
    }
    if (!m_noWaitWindow)
        ui.createWaitWindow(ui.text(FrameworkTexts::Starting, {app.productName()}));
    framework.setDataEventsHandler(m_handler);

    if (app.usesDataManager()) {
        bool enciphered = false;
        const QString central = centralPath(enciphered);
        auto manager = std::make_shared<DataManager>(central, enciphered);
        framework.dataManagers().setCurrentDataManager(manager);
        if (m_handler)
            m_handler->setDataManagerEvents(manager->eventSource());
        QString error;
        if (!manager->open(error)) {
            report(ui.text(FrameworkTexts::CentralUnreachable, {error}));
            return false;
        }
    }
    framework.sessions().current().open(app.applicationCode());
    return true;
}

void StartUp::report(const QString& text) const
{
    PosFramework& framework = PosFramework::instance();
    framework.log().write(QStringLiteral("start refused: ") + text);
    if (!m_silentStart)
        framework.userInterface().messageBox(text, 16, framework.application().applicationObject().messageTitle());
}

QString StartUp::centralPath(bool& secret) const
{
    // An installation may keep the location enciphered; the application's encrypter reads it.
    const QString enciphered = FrameworkSettings::value(QStringLiteral("Central/Connection")).toString();
    const auto encrypter = PosFramework::instance().application().applicationObject().encrypter();
    secret = !enciphered.isEmpty();
    if (secret) {
        if (!encrypter)
            throw RaisedError(
                VbError::ObjectVariableNotSet, QStringLiteral("StartUp.start"),
                QStringLiteral("A ligação à base de dados central está cifrada, mas a aplicação não registou "
                               "nenhum cifrador"));
        return encrypter->Decrypt(enciphered);
    }
    return FrameworkSettings::value(QStringLiteral("Stores/Central"),
                                    FrameworkSettings::dataFolder() + QStringLiteral("Central/Movements.db"))
        .toString();
}
