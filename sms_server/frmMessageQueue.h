#pragma once

#include "CommLogEntry.h"
#include "CommMessage.h"

#include <QDialog>

#include <memory>
#include <vector>

class CommSMSManager;
class MessageListModel;
class QAction;
class QTableView;

// Shows, in one grid, either the library's log or the messages waiting in its queue.
// The grid's header holds the column titles; each row keeps its entry or message. The grid
// is a view over them (MessageListModel): only the rows shown are made into text. Given
// the manager, the queue grid lets the user remove a message the library gave up on (its
// row's context menu, or the Delete key), so failed ones do not stay for ever.
class frmMessageQueue : public QDialog {
    Q_OBJECT
public:
    explicit frmMessageQueue(QWidget* parent = nullptr);

    // entries is a 1-based array (index 0 is never shown); fills the grid and shows it modal.
    void ShowMessageLog(const std::vector<std::shared_ptr<CommLogEntry>>& entries);
    // queue is the XML of the library's queue element; fills the grid and shows it modal.
    void ShowMessageQueue(const QString& queue);

    // The filling alone, without the modal show.
    void fillLog(const std::vector<std::shared_ptr<CommLogEntry>>& entries);
    void fillQueue(const QString& queue);

    // The manager the queue's failed messages are removed through.
    void allowRemoving(CommSMSManager& manager) { m_manager = &manager; }
    // Removes the failed message of the selected queue row; false when there is none or the
    // manager refused (the refusal is shown).
    bool removeSelectedFailed();

    // What a row keeps: its log entry or its message.
    std::shared_ptr<CommLogEntry> rowEntry(int row) const;
    std::shared_ptr<CommMessage> rowMessage(int row) const;

private:
    void prepare(int title);
    void finish();

    QTableView* vsfMessageList;
    MessageListModel* m_model;
    CommSMSManager* m_manager = nullptr;
    QAction* removeFailed;
};
