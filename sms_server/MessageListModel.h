#pragma once

#include "CommLogEntry.h"
#include "CommMessage.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include <memory>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}

// The rows of the log and queue window: log entries, or the messages of the library's queue
// element. A cell's text is made when the view asks for it, and a queued message is read
// from its XML the first time its row is looked at, so thousands of rows open at once.
// Column 0 is the grid's narrow empty one.
class MessageListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MessageListModel(QObject* parent = nullptr);
    ~MessageListModel() override;

    // status[0] for a sent entry, status[1] for a failed entry or a message given up.
    void setStatusIcons(const QIcon& sent, const QIcon& failed);
    // entries from index 0 on, one a row; titles of columns 1-6.
    void showLog(std::vector<std::shared_ptr<CommLogEntry>> entries, const QStringList& titles);
    // queue is the XML of the queue element, a message a child; titles of columns 1-5.
    void showQueue(const QString& queue, const QStringList& titles);

    std::shared_ptr<CommLogEntry> entry(int row) const;
    std::shared_ptr<CommMessage> message(int row) const;
    void removeMessage(int row);

    // The column of the phone number, which is centred.
    int phoneColumn() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString logText(int row, int column) const;
    QString queueText(int row, int column) const;
    QIcon statusIcon(int row) const;

    bool m_queue = false;
    QStringList m_titles;
    QIcon m_status[2];
    std::vector<std::shared_ptr<CommLogEntry>> m_entries;
    std::unique_ptr<pugi::xml_document> m_document;
    std::vector<pugi::xml_node> m_nodes;
    mutable std::vector<std::shared_ptr<CommMessage>> m_messages; // read at the first look
};
