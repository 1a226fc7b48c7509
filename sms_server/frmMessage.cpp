#include "frmMessage.h"

#include "CommGlobal.h"
#include "CommSMSManager.h"
#include "LocalTime.h"
#include "Notifier.h"
#include "RegionalSettings.h"
#include "ServerSettings.h"
#include "TrimSpaces.h"
#include "modMain.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimeEdit>

namespace {
constexpr int twipsPerPixel = 15;
}

frmMessage::frmMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMessage"));
    setFixedSize(7335 / twipsPerPixel, 2700 / twipsPerPixel);
    txtMessage = new QPlainTextEdit;
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtPhone = new QLineEdit;
    txtPhone->setObjectName(QStringLiteral("txtPhone"));
    dtDeliveryDate = new QDateEdit;
    dtDeliveryDate->setObjectName(QStringLiteral("dtDeliveryDate"));
    dtDeliveryDate->setCalendarPopup(true);
    dtDeliveryTime = new QTimeEdit;
    dtDeliveryTime->setObjectName(QStringLiteral("dtDeliveryTime"));
    // The short date with its whole year, and the time with its seconds, as the user's
    // regional settings write them everywhere else in the program.
    const RegionalSettings& regional = RegionalSettings::current();
    dtDeliveryDate->setDisplayFormat(regional.shortDatePattern);
    dtDeliveryTime->setDisplayFormat(regional.longTimePattern);
    chkLogIfSuccessfull = new QCheckBox(QStringLiteral("Gravar no log se enviada com sucesso"));
    chkLogIfSuccessfull->setObjectName(QStringLiteral("chkLogIfSuccessfull"));
    cmdOk = new QPushButton(QStringLiteral("&OK"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancelar"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Mensagem a enviar:")), 0, 0, 1, 2);
    grid->addWidget(txtMessage, 1, 0, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Número:")), 0, 2);
    grid->addWidget(txtPhone, 1, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Data e hora de envio")), 2, 2, 1, 2);
    grid->addWidget(dtDeliveryDate, 3, 2);
    grid->addWidget(dtDeliveryTime, 3, 3);
    grid->addWidget(chkLogIfSuccessfull, 4, 0, 1, 2);
    grid->addWidget(cmdOk, 4, 2);
    grid->addWidget(cmdCancel, 4, 3);

    // The document tells what an edit inserted before the box says its text changed.
    connect(txtMessage->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        m_changeStart = position;
        m_changeEnd = position + added;
    });
    connect(txtMessage, &QPlainTextEdit::textChanged, this, &frmMessage::limitText);
    connect(cmdOk, &QPushButton::clicked, this, &frmMessage::cmdOkClick);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMessage::cmdCancelClick);
    // Esc and the close box cancel (QDialog::reject hides the dialog).
    connect(this, &QDialog::rejected, this, [this] { m_confirmed = false; });
}

void frmMessage::limitText()
{
    const QString text = txtMessage->toPlainText();
    const qsizetype excess = text.size() - maxTextLength;
    if (excess <= 0)
        return;
    // What does not fit is taken off the end of what was just typed or pasted, so the text
    // already in the box stays whole wherever the cursor stood; a text set whole loses its end.
    qsizetype start = m_changeStart;
    qsizetype end = m_changeEnd;
    if (end > text.size() || end - start < excess) {
        start = 0;
        end = text.size();
    }
    qsizetype cut = end - excess;
    // A character of two UTF-16 units that does not fit whole is left out, not cut in half.
    if (cut > 0 && text[cut - 1].isHighSurrogate())
        --cut;
    QTextCursor cursor = txtMessage->textCursor();
    cursor.setPosition(static_cast<int>(cut));
    cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    txtMessage->setTextCursor(cursor);
}

void frmMessage::NewMessage(CommSMSManager& manager)
{
    m_message = std::make_shared<CommMessage>();
    m_message->DeliveryDate = QDateTime::currentDateTime();
    setWindowTitle(QStringLiteral("Nova Mensagem"));
    run(manager, true);
}

void frmMessage::EditMessage(CommSMSManager& manager, const std::shared_ptr<CommMessage>& message)
{
    m_message = message;
    setWindowTitle(QStringLiteral("Editar Mensagem"));
    run(manager, false);
}

void frmMessage::run(CommSMSManager& manager, bool isNew)
{
    if (!m_message)
        return;
    loadFields();
    m_manager = &manager;
    m_isNew = isNew;
    m_confirmed = false;
    exec();
    m_manager = nullptr;
    m_message.reset();
}

bool frmMessage::handOver()
{
    storeFields();
    const bool taken = m_isNew ? m_manager->sendMessage(m_message) : m_manager->updateMessage(m_message);
    if (!taken)
        Notifier::current().message(QStringLiteral("A mensagem não foi aceite: %1").arg(m_manager->lastError()),
                                    Notifier::Icon::Exclamation, modMain::programTitle());
    return taken;
}

void frmMessage::loadFields()
{
    txtMessage->setPlainText(m_message->Text);
    txtPhone->setText(m_message->Phone);
    dtDeliveryDate->setDate(m_message->DeliveryDate.date());
    dtDeliveryTime->setTime(m_message->DeliveryDate.time());
    chkLogIfSuccessfull->setChecked(false);
}

void frmMessage::storeFields()
{
    m_message->Origin = QStringLiteral("Tolmera");
    m_message->Text = trimSpaces(txtMessage->toPlainText());
    m_message->DeliveryDate = LocalTime::moment(dtDeliveryDate->date(), dtDeliveryTime->time());
    m_message->Phone = txtPhone->text();
    m_message->LogIfSuccessful = chkLogIfSuccessfull->isChecked();
    CommGlobal::stampMessage(*m_message, ServerSettings().guardCode());
}

void frmMessage::cmdOkClick()
{
    // Not only spaces: a text of line breaks or tabs would go out as an empty-looking message.
    if (txtMessage->toPlainText().trimmed().isEmpty()) {
        Notifier::current().message(QStringLiteral("Tem que preencher a mensagem"), Notifier::Icon::None,
                                    modMain::programTitle());
        return;
    }
    // As blank a number as the library refuses, asked for again in this dialog's words.
    if (txtPhone->text().trimmed().isEmpty()) {
        Notifier::current().message(QStringLiteral("Tem que preencher o número de telefone"), Notifier::Icon::None,
                                    modMain::programTitle());
        return;
    }
    if (m_manager && !handOver())
        return;
    m_confirmed = true;
    hide();
}

void frmMessage::cmdCancelClick()
{
    m_confirmed = false;
    hide();
}
