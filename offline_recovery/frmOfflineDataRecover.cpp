#include "frmOfflineDataRecover.h"

#include "DataManager.h"
#include "DataManagerEvents.h"
#include "ErrorHandling.h"
#include "EventLists.h"
#include "LogCategories.h"
#include "Notifier.h"
#include "OfflineDataRecover.h"
#include "PosFramework.h"
#include "ProcessEnd.h"
#include "RaisedError.h"
#include "SingleProgressBar.h"
#include "modDunmereSpecifications.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {

// The window was laid out in twips; 15 twips make a pixel at 96 dpi.
constexpr int px(int twips) { return twips / 15; }

QRect twips(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

template <class Step>
void ignoringFailure(Step&& step)
{
    ErrorHandling::ignoring(lcRecovery(), "frmOfflineDataRecover", std::forward<Step>(step));
}

UserInterfaceService& ui() { return PosFramework::instance().userInterface(); }

} // namespace

frmOfflineDataRecover::frmOfflineDataRecover()
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::CustomizeWindowHint),
      fraTasks(new QGroupBox(QStringLiteral("Tarefa Actual"), this)), lstTasks(new QListWidget(fraTasks)),
      prgTotal(new SingleProgressBar(fraTasks)), cmdExport(new QPushButton(QStringLiteral("&Comunicar"), this)),
      cmdClose(new QPushButton(QStringLiteral("&Fechar"), this))
{
    setFixedSize(px(5580), px(4395));
    fraTasks->setGeometry(twips(135, 120, 5295, 3615));
    lstTasks->setGeometry(twips(150, 300, 4995, 2790));
    prgTotal->setGeometry(twips(150, 3225, 5025, 255));
    cmdExport->setGeometry(twips(2880, 3900, 1215, 375));
    cmdClose->setGeometry(twips(4230, 3900, 1215, 375));
    connect(cmdExport, &QPushButton::clicked, this, &frmOfflineDataRecover::cmdExport_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmOfflineDataRecover::cmdClose_Click);
}

frmOfflineDataRecover::~frmOfflineDataRecover()
{
    unload();
}

void frmOfflineDataRecover::ShowForm(std::shared_ptr<OfflineDataRecover> DataRecoverManager)
{
    objBSOOffLineDataRecover = std::move(DataRecoverManager);
    if (objBSOOffLineDataRecover)
        objBSOOffLineDataRecover->setEventSink(this);
    if (!m_loaded)
        Form_Load();
    show();
}

QString frmOfflineDataRecover::editionIconPath(const QString& editionWord)
{
    return editionWord == QLatin1String("ORVELLE") ? QStringLiteral(":/offline_recovery/icons/CaldoriaA.png")
                                                   : QStringLiteral(":/offline_recovery/icons/CaldoriaB.png");
}

void frmOfflineDataRecover::Form_Load()
{
    m_loaded = true;
    try {
        PosFramework& framework = PosFramework::instance();
        ApplicationObject& app = framework.application().applicationObject();
        m_iconPath = editionIconPath(app.editionWord());
        setWindowIcon(QIcon(m_iconPath));
        setTexts();
        const std::shared_ptr<DataManager> manager = framework.dataManagers().currentDataManager();
        if (!manager)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("frmOfflineDataRecover"));
        DataManagerEvents_ = manager->eventSource();
        DataManagerEvents_->advise(this);
        setWindowTitle(app.windowTitle() + QLatin1Char(' ') + app.versionLabel() + app.releaseLabel());
        prgTotal->setMaximumF(1.0f);
    } catch (...) {
        const RaisedError e = RaisedError::current();
        Notifier::current().message(QStringLiteral("%1 - %2").arg(e.number).arg(e.description),
                                    Notifier::Icon::Information, msMessageTitle);
    }
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    if (screen.isValid())
        move(screen.center() - rect().center());
}

void frmOfflineDataRecover::setTexts()
{
    ApplicationObject& app = PosFramework::instance().application().applicationObject();
    msMessageTitle = ui().text(0, {app.messageTitle()});
    fraTasks->setTitle(ui().text(2770002));
    cmdExport->setText(ui().text(1270241));
    cmdClose->setText(ui().text(2770009));
}

void frmOfflineDataRecover::cmdExport_Click()
{
    cmdExport->setEnabled(false);
    mbTransferCompleted = false;
    Notifier::current().setBusy(true);
    // Held here: closing the window during the transfer drops the window's own reference.
    const std::shared_ptr<OfflineDataRecover> recover = objBSOOffLineDataRecover;
    try {
        if (!recover)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("frmOfflineDataRecover"));
        recover->transfer();
    } catch (...) {
        const RaisedError e = RaisedError::current();
        Notifier::current().setBusy(false);
        Notifier::current().message(QStringLiteral("%1 - %2").arg(e.number).arg(e.description),
                                    Notifier::Icon::Critical, modDunmereSpecifications::programTitle());
        ProcessEnd::now(1);
        return;
    }
    cmdExport->setEnabled(true);
    Notifier::current().setBusy(false);
    // Closed while the transfer ran: the work has already ended.
    if (!m_loaded)
        return;
    if (mbTransferCompleted)
        cmdClose->click();
}

void frmOfflineDataRecover::cmdClose_Click()
{
    close();
}

void frmOfflineDataRecover::closeEvent(QCloseEvent* event)
{
    // The close box ends the work as the close button does: this is the tool's only
    // window, and nothing else would shut the framework down.
    const bool wasLoaded = m_loaded;
    unload();
    event->accept();
    if (wasLoaded)
        modDunmereSpecifications::endApplication();
}

void frmOfflineDataRecover::unload()
{
    if (objBSOOffLineDataRecover)
        objBSOOffLineDataRecover->setEventSink(nullptr);
    objBSOOffLineDataRecover.reset();
    if (DataManagerEvents_)
        DataManagerEvents_->unadvise(this);
    DataManagerEvents_.reset();
    m_loaded = false;
}

void frmOfflineDataRecover::DataTransferCompleted()
{
    mbTransferCompleted = true;
}

void frmOfflineDataRecover::DoubleStatusDetailProgress(qint32 Current, qint32 Total)
{
    ignoringFailure([&] { prgTotal->setMaximumF(static_cast<float>(static_cast<double>(Total) + 0.001)); });
    ignoringFailure([&] { prgTotal->setValueF(static_cast<float>(Current)); });
    prgTotal->repaint();
    QCoreApplication::processEvents();
}

void frmOfflineDataRecover::appendTask(qint32 ResID, const QStringList& TaskExtraInfo)
{
    ignoringFailure([&] {
        const QString line = ResID != 0 ? ui().textFromList(ResID, TaskExtraInfo) : elementZero(TaskExtraInfo);
        if (ResID != 0 || !line.isEmpty()) {
            lstTasks->addItem(line);
            // The frame shows the current task: the newest line stays in sight.
            lstTasks->scrollToBottom();
        }
    });
}

void frmOfflineDataRecover::DoubleStatusDetailTaskUpdate(qint32 ResID, const QStringList& TaskExtraInfo)
{
    appendTask(ResID, TaskExtraInfo);
}

void frmOfflineDataRecover::DoubleStatusGlobalTaskUpdate(qint32 ResID, const QStringList& TaskExtraInfo)
{
    appendTask(ResID, TaskExtraInfo);
}

void frmOfflineDataRecover::WarningError(qint32 Number, const QString& Source, const QString& Description)
{
    Notifier::current().message(QStringLiteral("%1\r\n%2 - %3").arg(Source, QString::number(Number), Description),
                                Notifier::Icon::None, modDunmereSpecifications::programTitle());
}

void frmOfflineDataRecover::WarningMessage(qint32 MessageID, const QStringList& MessageParams)
{
    Notifier::current().message(ui().textFromList(MessageID, MessageParams), Notifier::Icon::Information,
                                msMessageTitle);
}
