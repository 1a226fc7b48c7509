#pragma once

#include "CommServer.h"

#include <QFileInfoList>
#include <QHash>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QTimer>

// Takes messages from files dropped in a folder: each "*.json" file holds one
// InboundMessage object (at most maxFileSize bytes). A file is deleted once its message
// is committed to the queue; one that cannot be taken (a link, a pipe, a file closed to
// this user or one whose name is not UTF-8 among them, never read) is renamed to ".bad"
// with the reason in a ".bad.txt" beside it, so it is not read again; one that cannot be
// renamed is left where it is and not read again while the program runs, unless another
// file takes its name. The folder is taken in short batches, each one commit, and the event loop serves
// the other clients between them. A file whose message was taken but
// that cannot be removed is never taken again, also after a restart: a list beside the
// manager's queue file names it while it stays (its removal is tried at every scan). Write
// a file under another name and rename it to ".json" when it is complete.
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

    // Takes the waiting files: the first batch now, the others from the event loop.
    void scan();

    static constexpr qint64 maxFileSize = 16 * 1024;
    // A batch ends at so many files or after so long reading them, whichever comes first.
    static constexpr int batchSize = 128;
    static constexpr int batchMs = 50;
    // Beside the manager's queue file: the stuck files of each folder.
    static constexpr const char* stuckListSuffix = ".taken-files";
    // Where an earlier release listed the folder's stuck files, in the folder itself, which
    // may no longer be writable when its files cannot be removed. Still read.
    static constexpr const char* stuckListName = ".taken-files";

protected:
    // Removes a taken file; false when it stays.
    virtual bool removeFile(const QString& path);

private:
    void takeBatch(CommSMSManager& manager);
    void reject(const QString& path, const QString& reason);
    // The same for a path as the file system spells it.
    void reject(const QByteArray& path, const QString& reason);
    // Sets aside the message files whose names are not UTF-8: no text names them to open.
    void setAsideUnnamed();
    // Removes a file whose message is queued or was; remembers it while it stays, by its
    // name and content.
    void removeTaken(const QString& path, const QString& content);
    // Forgets the stuck files that are no longer among vFiles.
    void forgetGone(const QFileInfoList& vFiles);
    QString folderListPath() const;
    // Reads the stuck files of the folder from the list beside the manager's queue file.
    void loadStuck(const CommSMSManager& manager);
    // Writes m_stuck to that list.
    void saveStuck();

    static constexpr qint64 maxStuckListSize = 4 * 1024 * 1024;

    QString m_folder;
    QFileSystemWatcher m_watcher;
    // The watcher can miss changes (network folders): a slow sweep as well.
    QTimer m_sweep;
    std::weak_ptr<CommSMSManager> m_manager;
    // The files of the round being taken, in batches.
    QStringList m_pending;
    QTimer m_nextBatch;
    // Taken files that could not be removed, by name and content, and the list that keeps them.
    QSet<QString> m_stuck;
    QString m_stuckList;
    // Refused files that could not be set aside, by path, with which file each was.
    QHash<QString, QString> m_unmovable;
};
