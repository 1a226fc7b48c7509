#pragma once

#include "CommMessage.h"

#include <QDialog>

#include <memory>

class CommSMSManager;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

// Writes a new message, or edits a queued one, and hands it to the manager when OK is
// pressed; a message the manager refuses is reported and the dialog stays open.
class frmMessage : public QDialog {
    Q_OBJECT
public:
    static constexpr int maxTextLength = 160;

    explicit frmMessage(QWidget* parent = nullptr);

    void NewMessage(CommSMSManager& manager);
    void EditMessage(CommSMSManager& manager, const std::shared_ptr<CommMessage>& message);

    void cmdOkClick();
    void cmdCancelClick();

private:
    void run(CommSMSManager& manager, bool isNew);
    bool handOver();
    void loadFields();
    void storeFields();
    void limitText();

    std::shared_ptr<CommMessage> m_message;
    CommSMSManager* m_manager = nullptr;
    bool m_isNew = true;
    bool m_confirmed = false;
    // Where the message box's last edit put what it inserted.
    qsizetype m_changeStart = 0;
    qsizetype m_changeEnd = 0;

    QPlainTextEdit* txtMessage;
    QLineEdit* txtPhone;
    QDateEdit* dtDeliveryDate;
    QTimeEdit* dtDeliveryTime;
    QCheckBox* chkLogIfSuccessfull;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
};
