#pragma once

#include <QDialog>
#include <QString>

class CommKylixDevice;
class CommServer;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SMSService;

// The device and server configuration. OK applies the values at once: the device
// settings go to the live device and each server restarts with its new value; a server
// that does not start keeps the dialog open with a message. Cancelling after such an OK
// puts the device values and both servers back as they were when the dialog opened.
class frmKylixConfig : public QDialog {
    Q_OBJECT
public:
    explicit frmKylixConfig(SMSService& service, QWidget* parent = nullptr);

    // Shows the dialog modal; true when it closed with OK, and then port and folder hold
    // the new values.
    bool ShowForm(CommKylixDevice& device, int& port, QString& folder);

    void cmdOKClick();
    void cmdCancelClick();
    void SearchQueueClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // What the dialog found, to put back when it is cancelled after an OK.
    struct Previous {
        QString pin;
        int mode = 1;
        int protocol = 1;
        QString parameter;
        QString tcp;   // where the TCP server ran, empty when stopped
        QString files; // where the file server ran
    };
    Previous current() const;
    void restore(const Previous& previous);
    static void restore(CommServer& server, const QString& where);

    void fillLists();
    static bool createFolder(const QString& path);
    void warn(int id, const QString& value = {});

    SMSService& m_service;
    CommKylixDevice* m_device = nullptr;
    bool m_cancelled = true;
    bool m_applied = false; // an OK changed the live objects

    QTabWidget* TabControl;
    QLabel* lblParameter;
    QLineEdit* txtParameter;
    QLabel* lblPINCode;
    QLineEdit* txtPINCode;
    QLabel* lblPort;
    QLineEdit* txtPort;
    QLabel* LabelQueue;
    QLineEdit* Queue;
    QPushButton* SearchQueue;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QComboBox* cboConnectionMode;
    QComboBox* cboProtocol;
};
