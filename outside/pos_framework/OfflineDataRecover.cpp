#include "OfflineDataRecover.h"

#include "DataManager.h"
#include "FrameworkSettings.h"
#include "FrameworkTexts.h"
#include "OfflineDataRecoverEvents.h"
#include "PosFramework.h"
#include "RaisedError.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTimer>

#include <sys/stat.h>

namespace {
const QString ownerId = QStringLiteral("OFFLINE_RECOVER");
const QString source = QStringLiteral("OfflineDataRecover.transfer");

QString describe(const QJsonObject& movement)
{
    const QString document = movement.value("document").toString();
    const QString kind = movement.value("kind").toString();
    const QString words = (kind + QLatin1Char(' ') + document).trimmed();
    return words.isEmpty() ? movement.value("id").toString() : words;
}

// The same file under either name: a link or another spelling of its path.
bool sameFile(const QString& a, const QString& b)
{
    struct stat first {}, second {};
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

void pause(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

OfflineDataRecover::OfflineDataRecover() : m_store(FrameworkSettings::offlineStorePath()) {}

bool OfflineDataRecover::connect()
{
    PosFramework& framework = PosFramework::instance();
    QString error;
    m_connected = framework.application().applicationObject().usesOfflineData() && !isCentral(error)
        && m_store.open(false, error) && m_store.rows(m_movements, error);
    framework.log().write(QStringLiteral("offline store %1: %2")
                              .arg(m_store.path(), m_connected ? QStringLiteral("open") : error));
    return m_connected;
}

bool OfflineDataRecover::isCentral(QString& error) const
{
    const std::shared_ptr<DataManager> manager = PosFramework::instance().dataManagers().currentDataManager();
    if (!manager || !sameFile(m_store.path(), manager->centralPath()))
        return false;
    error = QStringLiteral("o ficheiro %1 é a base de dados central").arg(m_store.path());
    return true;
}

bool OfflineDataRecover::hasMovements() const
{
    return m_connected && !m_movements.isEmpty();
}

void OfflineDataRecover::transfer()
{
    PosFramework& framework = PosFramework::instance();
    const std::shared_ptr<DataManager> manager = framework.dataManagers().currentDataManager();
    if (!m_connected || !manager)
        throw RaisedError(VbError::ObjectVariableNotSet, source,
                          QStringLiteral("Não há ligação pela qual transferir os movimentos"));
    DataManagerEvents& events = *manager->eventSource();
    const QString product = framework.application().applicationObject().productName();
    // Read once: each read parses the settings file.
    const int pauseMs = FrameworkSettings::transferPauseMs();
    // The store as it is now: a transfer tried before may have left it otherwise.
    QString error;
    bool stopped = !m_store.rows(m_movements, error);
    qint32 total = static_cast<qint32>(m_movements.size());

    events.raise(&DataManagerEventSink::DoubleStatusStart, ownerId, qint32(FrameworkTexts::TransferCaption));
    if (stopped)
        events.raise(&DataManagerEventSink::WarningError, qint32(75), source, error);
    else
        events.raise(&DataManagerEventSink::DoubleStatusGlobalTaskSet, qint32(FrameworkTexts::TransferGlobalCaption),
                     QStringList{product}, total);
    qint32 sent = 0;
    while (!stopped && !m_movements.isEmpty() && manager->isOpen()) {
        const MovementStore::Row row = m_movements.takeFirst();
        events.raise(&DataManagerEventSink::DoubleStatusGlobalTaskUpdate, qint32(FrameworkTexts::TransferMovementCounter),
                     QStringList{QString::number(sent + 1), QString::number(total)});
        if (!manager->send(row.movement, error)) {
            // Closed while the write waited to be tried again: stopped as before the next movement.
            if (manager->isOpen() || manager->wasLost())
                events.raise(&DataManagerEventSink::WarningMessage, qint32(FrameworkTexts::TransferWriteFailed),
                             QStringList{error});
            stopped = true;
        } else if (!m_store.remove(row.seq, error)) {
            // The central copy stays; sending it again later is harmless, it is not stored twice.
            events.raise(&DataManagerEventSink::WarningError, qint32(75), source, error);
            stopped = true;
        } else {
            ++sent;
            events.raise(&DataManagerEventSink::DoubleStatusDetailTaskUpdate, qint32(FrameworkTexts::TransferMovement),
                         QStringList{describe(row.movement)});
            events.raise(&DataManagerEventSink::DoubleStatusDetailProgress, sent, total);
            pause(pauseMs);
        }
        // What the point of sale recorded meanwhile follows the movements read before.
        if (!stopped && m_movements.isEmpty()) {
            if (!m_store.rows(m_movements, error)) {
                events.raise(&DataManagerEventSink::WarningError, qint32(75), source, error);
                stopped = true;
            } else if (!m_movements.isEmpty()) {
                // A new global task: its bar counts the new movements, the texts count on.
                const qint32 more = static_cast<qint32>(m_movements.size());
                total = sent + more;
                events.raise(&DataManagerEventSink::DoubleStatusGlobalTaskSet,
                             qint32(FrameworkTexts::TransferGlobalCaption), QStringList{product}, more);
            }
        }
    }
    events.raise(&DataManagerEventSink::DoubleStatusFinish, ownerId);
    framework.log().write(QStringLiteral("transfer: %1 of %2 movements sent").arg(sent).arg(total));
    if (!stopped && m_movements.isEmpty() && m_sink)
        m_sink->DataTransferCompleted();
}
