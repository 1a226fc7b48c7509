#pragma once

#include "DataManagerEventSink.h"
#include "IDataEvents.h"

#include <QString>

#include <memory>

// Turns the data manager's events into the framework's progress windows and messages,
// keeps track of which operation owns an open progress window, hides the framework's
// windows while a warning or a connection retry is shown, and ends the work when the
// connection is lost or offline work is refused.
class DataManagerEventHandler : public IDataEvents, public DataManagerEventSink {
public:
    DataManagerEventHandler() = default;
    ~DataManagerEventHandler() override;
    DataManagerEventHandler(const DataManagerEventHandler&) = delete;
    DataManagerEventHandler& operator=(const DataManagerEventHandler&) = delete;

    // IDataEvents
    void setDataManagerEvents(std::shared_ptr<DataManagerEvents> events) override;
    void setHandleConnectionErrors(bool handle) override { mbHandleConnectionErrors = handle; }
    bool getHandleConnectionErrors() const override { return mbHandleConnectionErrors; }

    // Gated by HandleConnectionErrors.
    void ConnectionLost(const QString& Sender) override;
    void ConnectionOpenFailure(const QString& Sender, const QStringList& Errors) override;
    void ConnectionRetryEnd(const QString& Sender) override;
    void ConnectionRetryStart(const QString& Sender) override;
    void OfflineModeActivated() override;
    void OnlineModeActivated() override {}

    void DBStatusStart(const QString& OwnerID, qint32 MessageID) override;
    void DBStatusProgress(qint32 MessageID, const QString& ExtraInfo) override;
    void DBStatusFinish(const QString& OwnerID) override;
    void SingleStatusStart(const QString& OwnerID, qint32 TextID, qint32 Total) override;
    void SingleStatusProgress(qint32 TextID, const QStringList& ExtraInfo) override;
    void SingleStatusProgressValues(qint32 Cuurent, qint32 Total) override;
    void SingleStatusEnd(const QString& OwnerID) override;
    void DoubleStatusStart(const QString& OwnerID, qint32 TextID) override;
    void DoubleStatusGlobalTaskSet(qint32 FrmCaptionResID, const QStringList& FrmCaptionTextExtraInfo,
                                   qint32 GlobalProgrTotal) override;
    void DoubleStatusGlobalTaskUpdate(qint32 ResID, const QStringList& TaskExtraInfo) override;
    void DoubleStatusDetailTaskUpdate(qint32 ResID, const QStringList& TaskExtraInfo) override;
    void DoubleStatusDetailProgress(qint32 Current, qint32 Total) override;
    void DoubleStatusFinish(const QString& OwnerID) override;
    void Message(const QString& Prompt, qint32 Flags, const QString& Title, qint32& result) override;
    void WarningError(qint32 Number, const QString& Source, const QString& Description) override;
    void WarningMessage(qint32 MessageID, const QStringList& MessageParams) override;

    const QString& statusOwnerId() const { return msStatusOwnerID; }
    const QString& dbStatusOwnerId() const { return msDBStatusOwnerID; }

private:
    void hideFrameworkWindows();
    void restoreFrameworkWindows();
    void takeStatusOwnership(const QString& OwnerID);
    void finishStatus(const QString& OwnerID);

    std::shared_ptr<DataManagerEvents> mDataManagerEvents;
    bool mbHandleConnectionErrors = true;
    bool mbWaitWindowHidden = false;
    bool mbStatusWindowHidden = false;
    bool mbDoubleStatusWindowHidden = false;
    QString msStatusOwnerID;
    QString msDBStatusOwnerID;
};
