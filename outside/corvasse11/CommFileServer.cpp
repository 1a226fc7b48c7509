#include "CommFileServer.h"

#include "CheckedSaveFile.h"
#include "CommSMSManager.h"
#include "InboundMessage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The file part of an intake "name:sha256".
QString fileNameOf(const QString& intake)
{
    return intake.left(intake.lastIndexOf(QLatin1Char(':')));
}

// Whoever drops files in the folder may swap a checked file for a link or a pipe before it
// is opened: the descriptor itself is checked, and opening it never follows a link nor
// waits for a pipe's writer. False with a reason for a file to set aside, false without
// one for a file that cannot be read now (a transient failure). identity, when given,
// names the file read (its inode and change time): a file dropped anew under the same name
// is another one.
bool readPlainFile(const QString& path, qint64 limit, QByteArray& bytes, QString& reason, QString* identity = nullptr)
{
    // What is plainly no file is set aside without opening it: a device may do anything
    // when opened.
    struct stat listed {};
    if (::lstat(QFile::encodeName(path).constData(), &listed) == 0 && !S_ISREG(listed.st_mode)) {
        reason = S_ISLNK(listed.st_mode) ? QStringLiteral("a link, not a file") : QStringLiteral("not a plain file");
        return false;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            reason = QStringLiteral("a link, not a file");
        // Another user's file closed to this one: it would wait unexplained for ever.
        else if (errno == EACCES)
            reason = QStringLiteral("not readable by the server");
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        reason = QStringLiteral("not a plain file");
        ok = false;
    }
    if (ok && identity)
        *identity = QStringLiteral("%1:%2.%3").arg(st.st_ino).arg(st.st_ctim.tv_sec).arg(st.st_ctim.tv_nsec);
    bytes.clear();
    char buffer[4096];
    while (ok && bytes.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    if (ok && bytes.size() > limit) {
        reason = QStringLiteral("larger than %1 bytes").arg(limit);
        ok = false;
    }
    return ok;
}

// Which file lies under a name (as the file system spells it): another one dropped there
// later is not the same.
QString identityOf(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return {};
    return QStringLiteral("%1:%2:%3.%4:%5")
        .arg(st.st_dev)
        .arg(st.st_ino)
        .arg(st.st_mtim.tv_sec)
        .arg(st.st_mtim.tv_nsec)
        .arg(st.st_size);
}
}

CommFileServer::CommFileServer()
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &CommFileServer::scan);
    connect(&m_sweep, &QTimer::timeout, this, &CommFileServer::scan);
    m_nextBatch.setSingleShot(true);
    m_nextBatch.setInterval(0);
    connect(&m_nextBatch, &QTimer::timeout, this, &CommFileServer::scan);
}

CommFileServer::~CommFileServer()
{
    stop();
}

void CommFileServer::setManager(const std::shared_ptr<CommSMSManager>& manager)
{
    m_manager = manager;
    // Files that waited for a manager are taken now.
    scan();
}

bool CommFileServer::start(const QString& folder)
{
    stop();
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isWritable())
        return false;
    const QString path = info.absoluteFilePath();
    if (!m_watcher.addPath(path))
        return false;
    m_folder = path;
    m_sweep.start(10000);
    scan();
    return true;
}

void CommFileServer::stop()
{
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_sweep.stop();
    m_nextBatch.stop();
    m_pending.clear();
    m_stuck.clear();
    m_stuckList.clear();
    m_folder.clear();
}

void CommFileServer::scan()
{
    const auto manager = m_manager.lock();
    if (m_folder.isEmpty() || !manager)
        return;
    if (m_stuckList != manager->queueFile() + QLatin1String(stuckListSuffix))
        loadStuck(*manager);
    if (m_pending.isEmpty()) {
        setAsideUnnamed();
        // Pipes, sockets and links are listed too, to be set aside.
        const QFileInfoList files
            = QDir(m_folder).entryInfoList({ QStringLiteral("*.json") }, QDir::Files | QDir::System, QDir::Name);
        forgetGone(files);
        for (const QFileInfo& info : files) {
            const QString path = info.absoluteFilePath();
            const auto unmovable = m_unmovable.constFind(path);
            if (unmovable == m_unmovable.cend() || *unmovable != identityOf(QFile::encodeName(path)))
                m_pending.append(path);
        }
    }
    takeBatch(*manager);
    if (!m_pending.isEmpty())
        m_nextBatch.start();
}

void CommFileServer::setAsideUnnamed()
{
    const QByteArray folder = QFile::encodeName(m_folder);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // Listed as the folder's other files are: not hidden, not a folder.
        if (name.startsWith('.') || !name.toLower().endsWith(".json")
            || QFile::encodeName(QFile::decodeName(name)) == name)
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        const auto unmovable = m_unmovable.constFind(QFile::decodeName(path));
        if (unmovable == m_unmovable.cend() || *unmovable != identityOf(path))
            reject(path, QStringLiteral("the file name is not UTF-8"));
    }
    ::closedir(dir);
}

void CommFileServer::takeBatch(CommSMSManager& manager)
{
    std::vector<CommSMSManager::Submission> batch;
    QStringList paths;
    QStringList contents;
    QElapsedTimer clock;
    clock.start();
    while (!m_pending.isEmpty() && batch.size() < batchSize && clock.elapsed() < batchMs) {
        const QString path = m_pending.takeFirst();
        QByteArray bytes;
        QString unreadable;
        QString identity;
        if (!readPlainFile(path, maxFileSize, bytes, unreadable, &identity)) {
            if (!unreadable.isEmpty())
                reject(path, unreadable);
            continue;
        }
        // The queue knows a file by its name, the file itself and its content: one whose
        // message was committed but that a crash kept from being removed is recognised and
        // removed now, not queued twice, while the same message dropped again is a new file.
        // A file that cannot be removed stays as it is: the list knows it by name and content
        // (as the queue did in an earlier release), whatever is done to the file meanwhile.
        const QString name = QFileInfo(path).fileName() + QLatin1Char(':');
        const auto hashed = [&](const QByteArray& salt) {
            return name + QString::fromLatin1(QCryptographicHash::hash(salt + bytes, QCryptographicHash::Sha256).toHex());
        };
        const QString intake = hashed(identity.toLatin1() + '\n');
        const QString content = hashed({});
        if (m_stuck.contains(content) || manager.holdsIntake(intake) || manager.holdsIntake(content)) {
            removeTaken(path, content);
            continue;
        }
        QString error;
        auto message = InboundMessage::parse(bytes, QStringLiteral("File"), error);
        if (!message) {
            reject(path, error);
            continue;
        }
        batch.push_back({ std::move(message), intake, {}, false });
        paths.append(path);
        contents.append(content);
    }
    if (batch.empty())
        return;
    manager.sendMessages(batch);
    for (size_t i = 0; i < batch.size(); ++i) {
        const auto& taken = batch[i];
        const QString& path = paths[static_cast<qsizetype>(i)];
        // Removed only once the message is committed: a crash between the two leaves the
        // file, which the check above then recognises.
        if (taken.error.isEmpty())
            removeTaken(path, contents[static_cast<qsizetype>(i)]);
        // A full queue or a queue file that cannot be written now: the file waits.
        else if (!taken.temporary)
            reject(path, taken.error);
    }
}

bool CommFileServer::removeFile(const QString& path)
{
    return QFile::remove(path);
}

void CommFileServer::removeTaken(const QString& path, const QString& content)
{
    if (removeFile(path) || !QFileInfo::exists(path)) {
        if (m_stuck.remove(content))
            saveStuck();
        return;
    }
    // Once sent its message leaves the queue: only this keeps the file from being taken again.
    if (!m_stuck.contains(content)) {
        qWarning("Corvasse11: the taken message file %s cannot be removed", qUtf8Printable(path));
        m_stuck.insert(content);
        saveStuck();
    }
}

void CommFileServer::forgetGone(const QFileInfoList& vFiles)
{
    QSet<QString> present;
    for (const QFileInfo& info : vFiles)
        present.insert(info.fileName());
    m_unmovable.removeIf([&](const auto& file) {
        const QFileInfo info(file.key());
        return info.absolutePath() == m_folder && !present.contains(info.fileName());
    });
    const qsizetype before = m_stuck.size();
    m_stuck.removeIf([&](const QString& intake) { return !present.contains(fileNameOf(intake)); });
    if (m_stuck.size() != before)
        saveStuck();
}

QString CommFileServer::folderListPath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(stuckListName));
}

void CommFileServer::loadStuck(const CommSMSManager& manager)
{
    m_stuckList = manager.queueFile() + QLatin1String(stuckListSuffix);
    m_stuck.clear();
    for (const QString& list : { m_stuckList, folderListPath() }) {
        QByteArray bytes;
        QString unreadable;
        if (!readPlainFile(list, maxStuckListSize, bytes, unreadable))
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        const QJsonArray intakes = doc.isObject() ? doc.object().value(m_folder).toArray() : doc.array();
        for (const QJsonValue& intake : intakes)
            if (intake.isString())
                m_stuck.insert(intake.toString());
    }
}

void CommFileServer::saveStuck()
{
    // The list holds every folder's files: a server restarted on another folder keeps them.
    QByteArray bytes;
    QString unreadable;
    QJsonObject folders;
    if (readPlainFile(m_stuckList, maxStuckListSize, bytes, unreadable))
        folders = QJsonDocument::fromJson(bytes).object();
    QJsonArray intakes;
    for (const QString& intake : std::as_const(m_stuck))
        intakes.append(intake);
    if (intakes.isEmpty())
        folders.remove(m_folder);
    else
        folders.insert(m_folder, intakes);
    bool saved = false;
    if (folders.isEmpty()) {
        saved = QFile::remove(m_stuckList) || !QFileInfo::exists(m_stuckList);
    } else {
        CheckedSaveFile file(m_stuckList);
        saved = file.open(QIODevice::WriteOnly);
        if (saved) {
            // It names customers' message files.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            file.write(QJsonDocument(folders).toJson(QJsonDocument::Compact));
            saved = file.commit();
        }
    }
    if (!saved)
        qWarning("Corvasse11: the list of taken files %s cannot be written", qUtf8Printable(m_stuckList));
    // The folder's own list, of an earlier release, is now held in the manager's list.
    else if (QFileInfo::exists(folderListPath()))
        QFile::remove(folderListPath());
}

void CommFileServer::reject(const QString& path, const QString& reason)
{
    reject(QFile::encodeName(path), reason);
}

void CommFileServer::reject(const QByteArray& path, const QString& reason)
{
    const QByteArray bad = path + ".bad";
    // rename(2) replaces whatever lies under the new name, a link too. One that fails
    // (another user's file in a sticky folder) leaves the file where it is: never a copy,
    // which would be written through a link planted under the new name.
    if (::rename(path.constData(), bad.constData()) != 0) {
        // Else it would be read and refused again at every scan.
        const int error = errno;
        m_unmovable.insert(QFile::decodeName(path), identityOf(path));
        qWarning("Corvasse11: the refused message file %s cannot be renamed to .bad (%s); it is not read again "
                 "while the program runs",
                 qUtf8Printable(QFile::decodeName(path)), std::strerror(error));
    }
    // Whoever drops files here may have left a link under the note's name: it is removed, and
    // the note made anew, never written through a link.
    const QByteArray notePath = bad + ".txt";
    ::unlink(notePath.constData());
    const int note = ::open(notePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (note < 0)
        return;
    const QByteArray text = reason.toUtf8() + '\n';
    if (::write(note, text.constData(), static_cast<size_t>(text.size())) != text.size())
        qWarning("Corvasse11: the note %s is short", qUtf8Printable(QFile::decodeName(notePath)));
    ::close(note);
}
