#pragma once

#include "DataManagerEventSink.h"
#include "OfflineDataRecoverEvents.h"

#include <QWidget>

#include <memory>

class DataManagerEvents;
class OfflineDataRecover;
class QGroupBox;
class QListWidget;
class QPushButton;
class SingleProgressBar;

// The transfer window: the user starts the transfer of the offline movements with the
// communicate button and sees the tasks the data manager reports, the detail progress
// and its warnings. A completed transfer closes the window and ends the work.
class frmOfflineDataRecover : public QWidget, public DataManagerEventSink, public OfflineDataRecoverEvents {
    Q_OBJECT
public:
    frmOfflineDataRecover();
    ~frmOfflineDataRecover() override;

    // Keeps the recover object and shows the window modeless; returns at once.
    void ShowForm(std::shared_ptr<OfflineDataRecover> DataRecoverManager);

    // The icon resource of the installed edition.
    static QString editionIconPath(const QString& editionWord);
    const QString& iconPath() const { return m_iconPath; }
    bool isLoaded() const { return m_loaded; }

    // Events of the data manager.
    void DoubleStatusDetailProgress(qint32 Current, qint32 Total) override;
    void DoubleStatusDetailTaskUpdate(qint32 ResID, const QStringList& TaskExtraInfo) override;
    void DoubleStatusGlobalTaskUpdate(qint32 ResID, const QStringList& TaskExtraInfo) override;
    void WarningError(qint32 Number, const QString& Source, const QString& Description) override;
    void WarningMessage(qint32 MessageID, const QStringList& MessageParams) override;
    // Event of the recover object.
    void DataTransferCompleted() override;

    QGroupBox* const fraTasks;
    QListWidget* const lstTasks;
    SingleProgressBar* const prgTotal;
    QPushButton* const cmdExport;
    QPushButton* const cmdClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void setTexts();
    void cmdExport_Click();
    void cmdClose_Click();
    void appendTask(qint32 ResID, const QStringList& TaskExtraInfo);
    void unload();

    std::shared_ptr<OfflineDataRecover> objBSOOffLineDataRecover;
    std::shared_ptr<DataManagerEvents> DataManagerEvents_;
    bool mbTransferCompleted = false;
    QString msMessageTitle;
    QString m_iconPath;
    bool m_loaded = false;
};
