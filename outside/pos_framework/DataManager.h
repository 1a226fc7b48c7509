#pragma once

#include "DataManagerEvents.h"
#include "MovementStore.h"

#include <QJsonObject>
#include <QString>

#include <memory>

// The framework's data manager: the connection to the central database (a movement store
// here) and the event source through which it reports its work.
class DataManager {
public:
    // A secret path (a connection the installation keeps enciphered) is named in none of
    // the manager's events, log lines and reasons.
    explicit DataManager(const QString& centralPath, bool secretPath = false);

    std::shared_ptr<DataManagerEvents> eventSource() const { return m_events; }
    QString connectionName() const { return QStringLiteral("Central"); }
    // The file of the central database.
    const QString& centralPath() const { return m_central.path(); }

    // Opens the central database, reporting the database status; false when unreachable.
    bool open(QString& error);
    bool isOpen() const { return m_open; }
    // Closed by a write that failed again, not by close; open clears it.
    bool wasLost() const { return m_lost; }
    // Closes the central database; open opens it again.
    void close();

    bool isOffline() const { return m_offline; }
    // Switches to offline work; false when the installation has no offline setting.
    bool switchToOffline(const QString& productName, const QString& switchText);

    // Stores one movement centrally; a movement already there is not stored twice, and one
    // whose id the central database holds for another movement is refused. A write that
    // still fails after one retry loses the connection; a close while it waits to retry
    // only fails the write.
    bool send(const QJsonObject& movement, QString& error);

private:
    // The text with the central path put out of sight when it is secret.
    QString shown(QString text) const;

    std::shared_ptr<DataManagerEvents> m_events;
    MovementStore m_central;
    bool m_secretPath = false;
    bool m_open = false;
    bool m_lost = false;
    bool m_offline = false;
};
