#include "ApplicationService.h"

#include "FrameworkSettings.h"

QString ApplicationService::offlineSwitchText() const
{
    return FrameworkSettings::value(QStringLiteral("Offline/SwitchText"), QStringLiteral("OFFLINE")).toString();
}
