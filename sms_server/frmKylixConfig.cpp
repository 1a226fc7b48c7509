#include "frmKylixConfig.h"

#include "CommKylixDevice.h"
#include "CommServer.h"
#include "Notifier.h"
#include "PrivateFolder.h"
#include "SMSService.h"
#include "TrimSpaces.h"
#include "modMain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace {
constexpr int twipsPerPixel = 15;

QString text(int id)
{
    return modMain::getLocalizer().GS(id);
}

template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QWidget* page(std::initializer_list<std::pair<QWidget*, QWidget*>> rows, QWidget* extra = nullptr)
{
    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    int row = 0;
    for (const auto& [label, field] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    if (extra)
        grid->addWidget(extra, 0, 2);
    grid->setRowStretch(row, 1);
    return widget;
}
}

frmKylixConfig::frmKylixConfig(SMSService& service, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_service(service)
{
    setObjectName(QStringLiteral("frmKylixConfig"));
    setFixedSize(6630 / twipsPerPixel, 2415 / twipsPerPixel);

    lblParameter = named(new QLabel, "lblParameter");
    txtParameter = named(new QLineEdit(QStringLiteral("COM1, 9600")), "txtParameter");
    lblPINCode = named(new QLabel, "lblPINCode");
    txtPINCode = named(new QLineEdit, "txtPINCode");
    txtPINCode->setEchoMode(QLineEdit::Password);
    lblPort = named(new QLabel, "lblPort");
    txtPort = named(new QLineEdit, "txtPort");
    LabelQueue = named(new QLabel, "LabelQueue");
    Queue = named(new QLineEdit, "Queue");
    SearchQueue = named(new QPushButton(QStringLiteral("...")), "SearchQueue");
    SearchQueue->setFixedWidth(32);
    cmdOK = named(new QPushButton, "cmdOK");
    cmdCancel = named(new QPushButton, "cmdCancel");
    // Kept for the stored values; the user does not reach them.
    cboConnectionMode = named(new QComboBox(this), "cboConnectionMode");
    cboProtocol = named(new QComboBox(this), "cboProtocol");
    cboConnectionMode->setVisible(false);
    cboProtocol->setVisible(false);

    TabControl = named(new QTabWidget, "TabControl");
    TabControl->addTab(page({ { lblParameter, txtParameter }, { lblPINCode, txtPINCode } }), {});
    TabControl->addTab(page({ { lblPort, txtPort } }), {});
    TabControl->addTab(page({ { LabelQueue, Queue } }, SearchQueue), {});
    TabControl->setTabToolTip(0, QStringLiteral("Configuração do dispositivo de envio"));
    TabControl->setTabToolTip(1, QStringLiteral("Configuração da ligação aos clientes usando TCP/IP"));
    TabControl->setTabToolTip(2, QStringLiteral("Configuração da ligação aos clientes usando uma fila de ficheiros"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(TabControl, 0, 0, 1, 3);
    layout->addWidget(cmdOK, 1, 1);
    layout->addWidget(cmdCancel, 1, 2);
    layout->setColumnStretch(0, 1);
    cmdOK->setDefault(true);

    connect(cmdOK, &QPushButton::clicked, this, &frmKylixConfig::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &frmKylixConfig::cmdCancelClick);
    connect(SearchQueue, &QPushButton::clicked, this, &frmKylixConfig::SearchQueueClick);
    fillLists();
}

void frmKylixConfig::fillLists()
{
    cboConnectionMode->addItems({ QStringLiteral("Physical/Virtual Serial port"), QStringLiteral("Infrared"),
                                  QStringLiteral("Bluetooth") });
    cboProtocol->addItems({ QStringLiteral("AT Command"), QStringLiteral("Nokia FBus"), QStringLiteral("Nokia MBus") });
}

bool frmKylixConfig::ShowForm(CommKylixDevice& device, int& port, QString& folder)
{
    m_device = &device;
    txtPINCode->setText(device.PINCode());
    // A stored value outside the lists shows no entry and is passed back as it was.
    cboConnectionMode->setCurrentIndex(device.ConnectionMode() >= 1 && device.ConnectionMode() <= 3
                                           ? device.ConnectionMode() - 1 : -1);
    cboProtocol->setCurrentIndex(device.ConnectionProtocol() >= 1 && device.ConnectionProtocol() <= 3
                                     ? device.ConnectionProtocol() - 1 : -1);
    txtParameter->setText(device.ConnectionParameter());
    txtPort->setText(QString::number(port));
    Queue->setText(folder);

    setWindowTitle(text(20010));
    cmdOK->setText(text(20001));
    cmdCancel->setText(text(20002));
    TabControl->setTabText(0, text(20003));
    TabControl->setTabText(1, text(20004));
    TabControl->setTabText(2, text(20005));
    lblParameter->setText(text(20006));
    lblPINCode->setText(text(20007));
    lblPort->setText(text(20008));
    LabelQueue->setText(text(20009));

    const Previous previous = current();
    m_cancelled = true;
    m_applied = false;
    exec();
    if (!m_cancelled) {
        port = trimSpaces(txtPort->text()).toInt();
        folder = trimSpaces(Queue->text());
    } else if (m_applied) {
        restore(previous);
    }
    m_device = nullptr;
    return !m_cancelled;
}

frmKylixConfig::Previous frmKylixConfig::current() const
{
    return { m_device->PINCode(), m_device->ConnectionMode(), m_device->ConnectionProtocol(),
             m_device->ConnectionParameter(), m_service.SMSTcpServer->where(), m_service.SMSFileManager->where() };
}

void frmKylixConfig::restore(const Previous& previous)
{
    // A setter closes the device's connection: only what changed is written back.
    if (m_device->PINCode() != previous.pin)
        m_device->setPINCode(previous.pin);
    if (m_device->ConnectionMode() != previous.mode)
        m_device->setConnectionMode(previous.mode);
    if (m_device->ConnectionProtocol() != previous.protocol)
        m_device->setConnectionProtocol(previous.protocol);
    if (m_device->ConnectionParameter() != previous.parameter)
        m_device->setConnectionParameter(previous.parameter);
    restore(*m_service.SMSTcpServer, previous.tcp);
    restore(*m_service.SMSFileManager, previous.files);
}

void frmKylixConfig::restore(CommServer& server, const QString& where)
{
    if (server.where() == where)
        return;
    server.stop();
    if (!where.isEmpty())
        server.start(where);
}

void frmKylixConfig::warn(int id, const QString& value)
{
    const QString message = value.isNull() ? text(id) : modMain::getLocalizer().GS(id, { Variant(value) });
    Notifier::current().message(message, Notifier::Icon::Exclamation, text(20026));
    m_cancelled = true;
}

void frmKylixConfig::cmdOKClick()
{
    m_cancelled = false;
    m_applied = true;
    if (m_device) {
        m_device->setPINCode(txtPINCode->text());
        if (cboConnectionMode->currentIndex() >= 0)
            m_device->setConnectionMode(cboConnectionMode->currentIndex() + 1);
        if (cboProtocol->currentIndex() >= 0)
            m_device->setConnectionProtocol(cboProtocol->currentIndex() + 1);
        m_device->setConnectionParameter(txtParameter->text());
    }

    const QString port = trimSpaces(txtPort->text());
    // The port is saved as a number and shown again from it: a leading zero ("0999", "0000") would come back
    // as a text the dialog refuses.
    static const QRegularExpression fourDigits(QStringLiteral("^[1-9][0-9]{3}$"));
    if (fourDigits.match(port).hasMatch()) {
        CommServer& tcp = *m_service.SMSTcpServer;
        if (tcp.isRunning())
            tcp.stop();
        if (!tcp.start(port))
            warn(21001, port);
    } else {
        warn(21002);
    }

    QString folder = trimSpaces(Queue->text());
    if (!folder.isEmpty()) {
        // A folder named relative to where the program happened to start would be another one
        // at its next start: it is kept, and saved, as the folder it names now.
        if (QFileInfo(folder).isRelative()) {
            folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
            Queue->setText(folder);
        }
        if (!QFileInfo(folder).isDir() && !createFolder(folder))
            warn(21003, folder);
        if (m_cancelled)
            return;
        CommServer& files = *m_service.SMSFileManager;
        if (files.isRunning())
            files.stop();
        if (!files.start(folder))
            warn(21004, folder);
    }
    if (!m_cancelled)
        hide();
}

bool frmKylixConfig::createFolder(const QString& path)
{
    // Its files hold customers' numbers and texts.
    return !PrivateFolder::ensure(path).isEmpty();
}

void frmKylixConfig::cmdCancelClick()
{
    m_cancelled = true;
    hide();
}

void frmKylixConfig::closeEvent(QCloseEvent* event)
{
    m_cancelled = true;
    hide();
    event->ignore();
}

void frmKylixConfig::SearchQueueClick()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), Queue->text());
    if (!chosen.isEmpty())
        Queue->setText(chosen);
}
