#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <memory>

class ConnectionRetryWindow;
class DoubleStatusWindow;
class QObject;
class StatusWindow;
class WaitWindow;

// The framework's user-interface services: its texts, its message boxes and its progress
// windows. The windows are created on first use and destroyed by teardown.
class UserInterfaceService {
public:
    UserInterfaceService();
    ~UserInterfaceService();

    QString text(qint32 id, const QStringList& params = {}) const;
    QString textFromList(qint32 id, const QStringList& params) const;

    // Flags are Windows message-box flags; answers the chosen button's code (6 = yes).
    qint32 messageBox(const QString& prompt, qint32 flags, const QString& title) const;
    qint32 messageDialog(const QString& prompt, qint32 flags, const QString& title, QObject* owner,
                         const QIcon& picture) const;

    // Nothing when the framework has no wait window.
    WaitWindow* waitWindow() const { return m_wait.get(); }
    void createWaitWindow(const QString& text);
    void releaseWaitWindow();

    // Created on first use; has...() tells whether one exists without creating it.
    bool hasStatusWindow() const { return m_status != nullptr; }
    bool hasDoubleStatusWindow() const { return m_doubleStatus != nullptr; }
    StatusWindow& statusWindow();
    DoubleStatusWindow& doubleStatusWindow();
    ConnectionRetryWindow& connectionRetryWindow();
    void setRetryValue(qint32 seconds);

    void teardown();

private:
    std::unique_ptr<WaitWindow> m_wait;
    std::unique_ptr<StatusWindow> m_status;
    std::unique_ptr<DoubleStatusWindow> m_doubleStatus;
    std::unique_ptr<ConnectionRetryWindow> m_retry;
    qint32 m_retrySeconds = 0;
};
