#pragma once

#include "CommServer.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

// Takes messages from files dropped in a folder: each "*.json" file holds one
// InboundMessage object (at most maxFileSize bytes). A file is deleted once its message
// is committed to the queue; one that cannot be taken is renamed to ".bad" with the
// reason in a ".bad.txt" beside it, so it is not read again. Write a file under another
// name and rename it to ".json" when it is complete.
class CommFileServer : public QObject, public CommServer {
    Q_OBJECT
public:
    CommFileServer();
    ~CommFileServer() override;

    void setManager(const std::shared_ptr<CommSMSManager>& manager) override;
    // An existing folder; its files are read at once and whenever it changes.
    bool start(const QString& folder) override;
    void stop() override;
    bool isRunning() const override { return !m_folder.isEmpty(); }
    QString where() const override { return m_folder; }

    // Reads every waiting file now.
    void scan();

    static constexpr qint64 maxFileSize = 16 * 1024;

private:
    void reject(const QString& path, const QString& reason);

    QString m_folder;
    QFileSystemWatcher m_watcher;
    // The watcher can miss changes (network folders): a slow sweep as well.
    QTimer m_sweep;
    std::weak_ptr<CommSMSManager> m_manager;
};
