#include "frmService.h"

#include "CaptionButton.h"
#include "Notifier.h"
#include "ServerSettings.h"
#include "SuiteResources.h"
#include "frmKylixConfig.h"
#include "frmMessage.h"
#include "frmMessageQueue.h"
#include "modMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace {
constexpr int twipsPerPixel = 15;
constexpr int px(int twips) { return twips / twipsPerPixel; }

QString text(int id)
{
    return modMain::getLocalizer().GS(id);
}

std::optional<bool> g_assumedTray;

constexpr QSize pictureSize(24, 24);

// The queue's folder with a dot at its corner: messages are waiting. Drawn at the size of
// the other pictures, so the caption under it stays where the others are.
QIcon waitingQueuePicture(const QIcon& folder)
{
    QPixmap pixmap = folder.pixmap(pictureSize).scaled(pictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd0, 0x30, 0x30));
    const int dot = pictureSize.width() * 5 / 12;
    painter.drawEllipse(pictureSize.width() - dot, 0, dot, dot);
    return QIcon(pixmap);
}

// The busy pointer for one scope, put back however the scope ends.
class BusyPointer {
public:
    BusyPointer() { Notifier::current().setBusy(true); }
    ~BusyPointer() { Notifier::current().setBusy(false); }
};
}

frmService::frmService(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmService"));
    setFixedSize(px(7380), px(2160));
    setAutoFillBackground(true);
    // White, with the suite's band across the top above the buttons.
    QPalette p = palette();
    p.setBrush(QPalette::Window, QBrush(QPixmap(QStringLiteral(":/sms_server/Resources/ServiceBackground.png"))));
    setPalette(p);
    QStyle* s = style();
    imgEngineStatus[0] = s->standardIcon(QStyle::SP_MediaPlay);
    imgEngineStatus[1] = s->standardIcon(QStyle::SP_MediaStop);
    imgQueue[0] = s->standardIcon(QStyle::SP_DirIcon);
    imgQueue[1] = waitingQueuePicture(imgQueue[0]);
    setWindowIcon(SuiteResources::windowIcon());

    cmdKylixConfig = addButton("cmdKylixConfig", 120, 960, 1425);
    cmdKylixConfig->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    TestDevice = addButton("TestDevice", 1545, 960, 1425);
    TestDevice->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
    btnEngineStatus = addButton("btnEngineStatus", 2970, 960, 1425);
    cmdShowQueue = addButton("cmdShowQueue", 4395, 960, 1425);
    cmdLog = addButton("cmdLog", 5820, 960, 1425);
    cmdLog->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdNewMessage = addButton("cmdNewMessage", 180, 2160, 1500);
    cmdNewMessage->setVisible(false);

    connect(cmdKylixConfig, &QToolButton::clicked, this, &frmService::cmdKylixConfigClick);
    connect(TestDevice, &QToolButton::clicked, this, &frmService::TestDeviceClick);
    connect(btnEngineStatus, &QToolButton::clicked, this, &frmService::btnEngineStatusClick);
    connect(cmdShowQueue, &QToolButton::clicked, this, &frmService::cmdShowQueueClick);
    connect(cmdLog, &QToolButton::clicked, this, &frmService::cmdLogClick);
    connect(cmdNewMessage, &QToolButton::clicked, this, &frmService::cmdNewMessageClick);

    m_tray.setIcon(windowIcon());
    connect(&m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            showFromTray();
    });
}

void frmService::assumeTray(std::optional<bool> available)
{
    g_assumedTray = available;
}

bool frmService::trayAvailable()
{
    return g_assumedTray.value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

QPoint frmService::startPosition(const QRect& freeArea, const QSize& size)
{
    return { freeArea.x() + freeArea.width() - size.width() - px(240),
             freeArea.y() + freeArea.height() - size.height() - px(720) };
}

frmService::~frmService()
{
    unload();
    delete m_trayMenu;
}

QToolButton* frmService::addButton(const char* name, int left, int top, int width)
{
    auto* button = new CaptionButton(this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(px(left), px(top) - 8, px(width), px(1065) - 8);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(pictureSize);
    button->setAutoRaise(true);
    return button;
}

void frmService::load()
{
    setWindowTitle(text(20026));
    cmdKylixConfig->setText(text(20020));
    TestDevice->setText(text(20021));
    cmdLog->setText(text(20025));
    cmdKylixConfig->setToolTip(text(20033));
    TestDevice->setToolTip(text(20034));
    btnEngineStatus->setToolTip(text(20035));
    cmdShowQueue->setToolTip(text(20036));
    cmdLog->setToolTip(text(20037));

    m_trayMenu = new QMenu;
    QAction* show = m_trayMenu->addAction(text(20031));
    m_trayMenu->addSeparator();
    QAction* exit = m_trayMenu->addAction(text(20032));
    connect(show, &QAction::triggered, this, &frmService::showFromTray);
    connect(exit, &QAction::triggered, this, &frmService::exitProgram);
    m_tray.setContextMenu(m_trayMenu);

    m_service = modMain::getSMSService();
    m_manager = m_service->SMSManager;
    SMSManagerEventHandler = std::make_shared<CommEventHandler>();
    connect(SMSManagerEventHandler.get(), &CommEventHandler::EngineStatus, this, &frmService::EngineStatus);
    connect(SMSManagerEventHandler.get(), &CommEventHandler::SMSQueueChanged, this, &frmService::SMSQueueChanged);
    m_manager->addEventHandler(SMSManagerEventHandler);
    // Queued: the pass has returned by then, and nothing of the service is on the stack.
    connect(m_manager.get(), &CommSMSManager::passEnded, this, &frmService::finishClosing, Qt::QueuedConnection);

    EngineStatus(m_manager->getEngineStatus());
    SMSQueueChanged(m_manager->getQueueCount({}));

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(startPosition(screen->availableGeometry(), size()));
    if (!trayAvailable()) {
        // Nothing would show it, nor end the program: the window stands in for the tray.
        showFromTray();
        return;
    }
    m_tray.show();
    showBalloon();
}

QString frmService::statusText() const
{
    return text(m_manager && m_manager->getEngineStatus() == 1 ? 20027 : 20028);
}

void frmService::showBalloon()
{
    m_tray.showMessage(windowTitle(), statusText(), QSystemTrayIcon::Information, 10000);
}

void frmService::EngineStatus(int status)
{
    btnEngineStatus->setIcon(imgEngineStatus[status == 1 ? 1 : 0]);
    if (status == 1) {
        btnEngineStatus->setText(text(20022));
        m_tray.setToolTip(windowTitle() + QStringLiteral(" - ") + text(20027));
    } else {
        m_tray.setToolTip(windowTitle() + QStringLiteral(" - ") + text(20028));
        btnEngineStatus->setText(text(20023));
    }
}

void frmService::SMSQueueChanged(int count)
{
    cmdShowQueue->setIcon(imgQueue[count != 0 ? 1 : 0]);
    cmdShowQueue->setText(count == 1 ? QStringLiteral("1 ") + text(20029)
                                     : QString::number(count) + QLatin1Char(' ') + text(20030));
}

void frmService::btnEngineStatusClick()
{
    if (m_manager->getEngineStatus() == 1) {
        m_manager->stopEngine();
    } else if (!m_manager->startEngine()) {
        // Stays stopped; what the user left running is still restored at the next start.
        Notifier::current().message(m_manager->lastError(), Notifier::Icon::Exclamation, text(20026));
        return;
    }
    const ServerSettings settings;
    if (!settings.setEngineRan(m_manager->getEngineStatus() == 1))
        warnUnsaved(settings);
}

void frmService::TestDeviceClick()
{
    TestDevice->setEnabled(false);
    int result;
    {
        BusyPointer busy;
        ++m_deviceCalls;
        result = m_manager->testDevice();
        --m_deviceCalls;
    }
    if (m_closing) {
        // The program ended while the device was asked: its answer is nobody's.
        finishClosing();
        return;
    }
    if (result == 1)
        Notifier::current().message(text(21005), Notifier::Icon::Information, text(20026));
    else
        Notifier::current().message(text(21006), Notifier::Icon::Exclamation, text(20026));
    TestDevice->setEnabled(true);
}

frmService::DialogScope::DialogScope(frmService& window) : m_window(window)
{
    ++m_window.m_dialogs;
}

frmService::DialogScope::~DialogScope()
{
    if (--m_window.m_dialogs == 0 && m_window.m_closing)
        m_window.finishClosing();
}

void frmService::warnUnsaved(const ServerSettings& settings)
{
    const QString folder = QFileInfo(settings.path()).absolutePath();
    Notifier::current().message(modMain::getLocalizer().GS(21003, { Variant(folder) }), Notifier::Icon::Exclamation,
                                text(20026));
}

void frmService::cmdKylixConfigClick()
{
    const ServerSettings settings;
    int port = settings.number(QStringLiteral("TcpServer"), QStringLiteral("Port"), 9999);
    QString folder = settings.text(QStringLiteral("FileServer"), QStringLiteral("QueueLocation"), {});
    // Declared before the dialog, so the dialog is gone before an exit meanwhile ends the program.
    const DialogScope running(*this);
    frmKylixConfig dialog(*m_service, this);
    if (!dialog.ShowForm(*m_service->DeviceKylx, port, folder))
        return;
    const CommKylixDevice& device = *m_service->DeviceKylx;
    const QString kylix = QStringLiteral("Kylix");
    // Each is tried: what can be written is kept. The live objects have the values already,
    // so the user is told that the next start will not.
    bool saved = settings.setText(kylix, QStringLiteral("ConnectionMode"), QString::number(device.ConnectionMode()));
    saved &= settings.setText(kylix, QStringLiteral("ConnectionParameter"), device.ConnectionParameter());
    saved &= settings.setText(kylix, QStringLiteral("ConnectionProtocol"), QString::number(device.ConnectionProtocol()));
    saved &= settings.setPin(device.PINCode());
    saved &= settings.setText(QStringLiteral("TcpServer"), QStringLiteral("Port"), QString::number(port));
    saved &= settings.setText(QStringLiteral("FileServer"), QStringLiteral("QueueLocation"), folder);
    if (!saved)
        warnUnsaved(settings);
}

void frmService::cmdLogClick()
{
    auto entries = m_manager->Logger()->getEntries({}, {}, {});
    const DialogScope running(*this);
    frmMessageQueue window(this);
    window.ShowMessageLog(entries);
}

void frmService::cmdShowQueueClick()
{
    // An empty window would tell that nothing waits, when what waits cannot be read.
    if (const QString& error = m_manager->queueFileError(); !error.isEmpty()) {
        Notifier::current().message(error, Notifier::Icon::Exclamation, text(20026));
        return;
    }
    const DialogScope running(*this);
    frmMessageQueue window(this);
    window.allowRemoving(*m_manager);
    window.ShowMessageQueue(m_manager->getQueue(0));
}

void frmService::cmdNewMessageClick()
{
    const DialogScope running(*this);
    frmMessage dialog(this);
    dialog.NewMessage(*m_manager);
}

void frmService::showFromTray()
{
    if (m_shown)
        return;
    show();
    raise();
    activateWindow();
    m_shown = true;
}

void frmService::exitProgram()
{
    m_exiting = true;
    close();
}

void frmService::closeEvent(QCloseEvent* event)
{
    if (!m_exiting && trayAvailable()) {
        event->ignore();
        hide();
        showBalloon();
        m_shown = false;
        return;
    }
    event->accept();
    if (m_closing)
        return;
    m_closing = true;
    m_tray.hide();
    if (m_dialogs > 0) {
        // A dialog below on the stack uses the service: it is closed (as by its close box,
        // which saves nothing), and the program ends once it has returned. Message boxes on
        // top of it go first.
        for (int left = 16; left > 0; --left) {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == this)
                break;
            modal->close();
            if (modal->isVisible())
                break;
        }
    }
    if (m_manager && (m_deviceCalls > 0 || m_manager->isSending())) {
        // A call below on the stack waits on the device and uses the service: its wait is cut
        // short (the message in flight stays queued), and the program ends once it returns.
        m_manager->endPass();
        m_service->DeviceSender->abort();
        return;
    }
    finishClosing();
}

void frmService::finishClosing()
{
    if (!m_closing || m_deviceCalls > 0 || m_dialogs > 0 || (m_manager && m_manager->isSending()) || m_unloaded)
        return;
    unload();
    emit programEnded();
    modMain::releaseGlobals();
}

void frmService::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (trayAvailable()) {
            hide();
            m_shown = false;
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmService::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_tray.hide();
    m_service.reset();
    if (m_manager && SMSManagerEventHandler)
        m_manager->removeEventHandler(SMSManagerEventHandler);
    SMSManagerEventHandler.reset();
    m_manager.reset();
}
