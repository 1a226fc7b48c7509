#include "Session.h"

#include "FrameworkLog.h"
#include "PosFramework.h"

void Session::open(const QString& application)
{
    m_application = application;
    m_open = true;
    PosFramework::instance().log().write(QStringLiteral("session opened: %1").arg(application));
}

void Session::close()
{
    PosFramework::instance().log().write(QStringLiteral("session closed: %1").arg(m_application));
    m_open = false;
}
