#pragma once

#include <QString>
#include <QStringList>

// The events a data manager raises, as a listener implements them. Every event does
// nothing unless overridden. Ids are text ids of the user-interface service; lists of
// texts start at index 0; a failing listener throws RaisedError back to the raiser.
class DataManagerEventSink {
public:
    virtual ~DataManagerEventSink() = default;

    virtual void ConnectionLost(const QString& /*Sender*/) {}
    virtual void ConnectionOpenFailure(const QString& /*Sender*/, const QStringList& /*Errors*/) {}
    virtual void ConnectionRetryEnd(const QString& /*Sender*/) {}
    virtual void ConnectionRetryStart(const QString& /*Sender*/) {}
    virtual void DBStatusStart(const QString& /*OwnerID*/, qint32 /*MessageID*/) {}
    virtual void DBStatusProgress(qint32 /*MessageID*/, const QString& /*ExtraInfo*/) {}
    virtual void DBStatusFinish(const QString& /*OwnerID*/) {}
    virtual void SingleStatusStart(const QString& /*OwnerID*/, qint32 /*TextID*/, qint32 /*Total*/) {}
    virtual void SingleStatusProgress(qint32 /*TextID*/, const QStringList& /*ExtraInfo*/) {}
    virtual void SingleStatusProgressValues(qint32 /*Cuurent*/, qint32 /*Total*/) {}
    virtual void SingleStatusEnd(const QString& /*OwnerID*/) {}
    virtual void DoubleStatusStart(const QString& /*OwnerID*/, qint32 /*TextID*/) {}
    virtual void DoubleStatusGlobalTaskSet(qint32 /*FrmCaptionResID*/, const QStringList& /*FrmCaptionTextExtraInfo*/,
                                           qint32 /*GlobalProgrTotal*/) {}
    virtual void DoubleStatusGlobalTaskUpdate(qint32 /*ResID*/, const QStringList& /*TaskExtraInfo*/) {}
    virtual void DoubleStatusDetailTaskUpdate(qint32 /*ResID*/, const QStringList& /*TaskExtraInfo*/) {}
    virtual void DoubleStatusDetailProgress(qint32 /*Current*/, qint32 /*Total*/) {}
    virtual void DoubleStatusFinish(const QString& /*OwnerID*/) {}
    // result goes back to the raiser.
    virtual void Message(const QString& /*Prompt*/, qint32 /*Flags*/, const QString& /*Title*/, qint32& /*result*/) {}
    virtual void WarningError(qint32 /*Number*/, const QString& /*Source*/, const QString& /*Description*/) {}
    virtual void WarningMessage(qint32 /*MessageID*/, const QStringList& /*MessageParams*/) {}
    virtual void OfflineModeActivated() {}
    virtual void OnlineModeActivated() {}
};
