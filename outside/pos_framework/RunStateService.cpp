#include "RunStateService.h"

#include "FrameworkLog.h"
#include "FrameworkSettings.h"
#include "PosFramework.h"

#include <QDateTime>

void RunStateService::teardown()
{
    PosFramework& framework = PosFramework::instance();
    FrameworkSettings::setValue(QStringLiteral("LastRun/Application"),
                                framework.application().applicationObject().applicationCode());
    FrameworkSettings::setValue(QStringLiteral("LastRun/Ended"), QDateTime::currentDateTime().toString(Qt::ISODate));
    framework.log().write(QStringLiteral("run state saved"));
}
