#include "ApplicationObject.h"

#include "FrameworkSettings.h"

namespace {
QString joined(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QLatin1Char(' ') + b;
}
}

QString ApplicationObject::applicationTitle() const
{
    return joined(m_suiteName, m_displayName);
}

QString ApplicationObject::messageTitle() const
{
    return m_productTitle.isEmpty() ? m_productName : m_productTitle;
}

QString ApplicationObject::windowTitle() const
{
    return joined(m_productTitle, m_displayName);
}

QString ApplicationObject::versionLabel() const
{
    return m_versionText;
}

QString ApplicationObject::releaseLabel() const
{
    return m_releaseText;
}

QString ApplicationObject::offlineSetting() const
{
    return FrameworkSettings::value(QStringLiteral("Offline/Setting"), QStringLiteral("Local")).toString();
}

bool ApplicationObject::allowsOfflineWork() const
{
    return FrameworkSettings::value(QStringLiteral("Offline/AllowWork"), false).toBool();
}

bool ApplicationObject::allowsOfflineSales() const
{
    return FrameworkSettings::value(QStringLiteral("Offline/AllowSales"), false).toBool();
}

QString ApplicationObject::editionWord() const
{
    return FrameworkSettings::value(QStringLiteral("Suite/Edition"), QStringLiteral("ORVELLE")).toString();
}
