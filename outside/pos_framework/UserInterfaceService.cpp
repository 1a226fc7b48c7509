#include "UserInterfaceService.h"

#include "ConnectionRetryWindow.h"
#include "DoubleStatusWindow.h"
#include "FrameworkTexts.h"
#include "MessageBoxFlags.h"
#include "StatusWindow.h"
#include "WaitWindow.h"

UserInterfaceService::UserInterfaceService() = default;
UserInterfaceService::~UserInterfaceService() = default;

QString UserInterfaceService::text(qint32 id, const QStringList& params) const
{
    return FrameworkTexts::text(id, params);
}

QString UserInterfaceService::textFromList(qint32 id, const QStringList& params) const
{
    return FrameworkTexts::text(id, params);
}

qint32 UserInterfaceService::messageBox(const QString& prompt, qint32 flags, const QString& title) const
{
    return MessageBoxFlags::show(prompt, flags, title);
}

qint32 UserInterfaceService::messageDialog(const QString& prompt, qint32 flags, const QString& title, QObject*,
                                           const QIcon&) const
{
    // The stand-in dialog is the plain box: the owner and picture only dress it up.
    return MessageBoxFlags::show(prompt, flags, title);
}

void UserInterfaceService::createWaitWindow(const QString& text)
{
    m_wait = std::make_unique<WaitWindow>(text);
}

void UserInterfaceService::releaseWaitWindow()
{
    m_wait.reset();
}

StatusWindow& UserInterfaceService::statusWindow()
{
    if (!m_status)
        m_status = std::make_unique<StatusWindow>();
    return *m_status;
}

DoubleStatusWindow& UserInterfaceService::doubleStatusWindow()
{
    if (!m_doubleStatus)
        m_doubleStatus = std::make_unique<DoubleStatusWindow>();
    return *m_doubleStatus;
}

ConnectionRetryWindow& UserInterfaceService::connectionRetryWindow()
{
    if (!m_retry) {
        m_retry = std::make_unique<ConnectionRetryWindow>();
        m_retry->setRetrySeconds(m_retrySeconds);
    }
    return *m_retry;
}

void UserInterfaceService::setRetryValue(qint32 seconds)
{
    m_retrySeconds = seconds;
    if (m_retry)
        m_retry->setRetrySeconds(seconds);
}

void UserInterfaceService::teardown()
{
    m_wait.reset();
    m_status.reset();
    m_doubleStatus.reset();
    m_retry.reset();
}
