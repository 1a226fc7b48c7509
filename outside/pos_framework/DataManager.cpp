#include "DataManager.h"

#include "ApplicationObject.h"
#include "FrameworkSettings.h"
#include "FrameworkTexts.h"
#include "PosFramework.h"

#include <QEventLoop>
#include <QTimer>

namespace {
const QString ownerId = QStringLiteral("DATAMANAGER");
}

DataManager::DataManager(const QString& centralPath, bool secretPath)
    : m_events(std::make_shared<DataManagerEvents>()), m_central(centralPath), m_secretPath(secretPath)
{
}

QString DataManager::shown(QString text) const
{
    if (m_secretPath && !m_central.path().isEmpty())
        text.replace(m_central.path(), QStringLiteral("[ligação cifrada]"));
    return text;
}

bool DataManager::open(QString& error)
{
    m_events->raise(&DataManagerEventSink::DBStatusStart, ownerId, qint32(FrameworkTexts::OpeningDatabase));
    m_events->raise(&DataManagerEventSink::DBStatusProgress, qint32(FrameworkTexts::DatabaseLocation),
                    shown(m_central.path()));
    // The store makes its folder, and names the reason when it cannot.
    m_open = m_central.open(true, error);
    m_lost = false;
    error = shown(error);
    m_events->raise(&DataManagerEventSink::DBStatusFinish, ownerId);
    if (!m_open)
        m_events->raise(&DataManagerEventSink::ConnectionOpenFailure, connectionName(), QStringList{error});
    PosFramework::instance().log().write(QStringLiteral("central database %1: %2")
                                             .arg(shown(m_central.path()), m_open ? QStringLiteral("open") : error));
    return m_open;
}

void DataManager::close()
{
    m_central.close();
    m_open = false;
    PosFramework::instance().log().write(QStringLiteral("data manager closed"));
}

bool DataManager::switchToOffline(const QString& productName, const QString& switchText)
{
    if (PosFramework::instance().application().applicationObject().offlineSetting().isEmpty())
        return false;
    m_offline = true;
    PosFramework::instance().log().write(QStringLiteral("%1 switched to offline (%2)").arg(productName, switchText));
    m_events->raise(&DataManagerEventSink::OfflineModeActivated);
    return true;
}

bool DataManager::send(const QJsonObject& movement, QString& error)
{
    if (!m_open) {
        error = QStringLiteral("a base de dados central está fechada");
        return false;
    }
    MovementStore::Added added = m_central.add(movement, error);
    if (added == MovementStore::Added::Failed) {
        m_events->raise(&DataManagerEventSink::ConnectionRetryStart, connectionName());
        QEventLoop pause;
        QTimer::singleShot(FrameworkSettings::transferPauseMs(), &pause, &QEventLoop::quit);
        pause.exec();
        const bool closedMeanwhile = !m_open;
        if (closedMeanwhile) {
            error = QStringLiteral("a base de dados central está fechada");
        } else {
            added = m_central.add(movement, error);
        }
        m_events->raise(&DataManagerEventSink::ConnectionRetryEnd, connectionName());
        // Closed while it waited: let go on purpose, nothing lost.
        if (added == MovementStore::Added::Failed && !closedMeanwhile) {
            m_lost = true;
            m_events->raise(&DataManagerEventSink::ConnectionLost, connectionName());
            // Reopened by open, as after close.
            m_central.close();
            m_open = false;
        }
    }
    error = shown(error);
    return added == MovementStore::Added::Stored || added == MovementStore::Added::AlreadyStored;
}
