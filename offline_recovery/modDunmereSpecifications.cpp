#include "modDunmereSpecifications.h"

#include "DataManagerEventHandler.h"
#include "ErrorHandling.h"
#include "LogCategories.h"
#include "Notifier.h"
#include "OfflineDataRecover.h"
#include "PosFramework.h"
#include "WaitWindow.h"
#include "frmOfflineDataRecover.h"
#include "modDunmereMain.h"

namespace {

struct ProcessState {
    std::shared_ptr<DataManagerEventHandler> handler;
    std::unique_ptr<frmOfflineDataRecover> transferWindow;
    QString displayName;
    QString shortName;
};

// Not destroyed by the process's exit: an exit() from inside the event loop (the display
// gone, say) would tear the transfer window down after the toolkit's own statics.
// releaseProcessState() lets go of what it holds.
ProcessState& state()
{
    static ProcessState* const s = new ProcessState;
    return *s;
}

void tell(const QString& text)
{
    UserInterfaceService& ui = PosFramework::instance().userInterface();
    const QString title = ui.text(0, {PosFramework::instance().application().applicationObject().messageTitle()});
    Notifier::current().message(text, Notifier::Icon::Information, title);
}

} // namespace

namespace modDunmereSpecifications {

QString programTitle()
{
    return QStringLiteral("Dunmere Link");
}

const QString& displayName() { return state().displayName; }
const QString& shortName() { return state().shortName; }

void runRecovery()
{
    UserInterfaceService& ui = PosFramework::instance().userInterface();
    if (WaitWindow* wait = ui.waitWindow())
        wait->close();
    Notifier::current().setBusy(false);
    auto recover = std::make_shared<OfflineDataRecover>();
    if (!recover->connect()) {
        tell(QStringLiteral("Não ha sido posible conectar con la base de dados offline"));
        return;
    }
    if (!recover->hasMovements()) {
        tell(QStringLiteral("La base de dados offline no contiene movimientos para integrar."));
        return;
    }
    state().transferWindow = std::make_unique<frmOfflineDataRecover>();
    state().transferWindow->ShowForm(std::move(recover));
}

void endApplication()
{
    try {
        modMain::shutdownFramework();
    } catch (...) {
        ErrorHandling::cleared(lcRecovery(), "endApplication");
    }
}

std::shared_ptr<IDataEvents> createDataEventsHandler()
{
    state().handler = std::make_shared<DataManagerEventHandler>();
    return state().handler;
}

void setApplicationNames()
{
    state().displayName = QStringLiteral("Ketterby");
    state().shortName = QStringLiteral("KetterbyID");
}

void setApplicationId()
{
    PosFramework::instance().application().applicationObject().setApplicationId(applicationId);
}

frmOfflineDataRecover* transferWindow()
{
    return state().transferWindow.get();
}

void releaseProcessState()
{
    state().transferWindow.reset();
    state().handler.reset();
}

} // namespace modDunmereSpecifications
