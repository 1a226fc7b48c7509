#pragma once

#include <QLoggingCategory>

// One category per area of the suite ("verno.<area>"); QT_LOGGING_RULES picks what is
// written, e.g. "verno.*.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcAutomation)
Q_DECLARE_LOGGING_CATEGORY(lcGsmModem)
Q_DECLARE_LOGGING_CATEGORY(lcQueueStore)
Q_DECLARE_LOGGING_CATEGORY(lcProtect)
Q_DECLARE_LOGGING_CATEGORY(lcScript)
Q_DECLARE_LOGGING_CATEGORY(lcDesigner)
Q_DECLARE_LOGGING_CATEGORY(lcSmsService)
Q_DECLARE_LOGGING_CATEGORY(lcSmsServer)
Q_DECLARE_LOGGING_CATEGORY(lcCommunication)
Q_DECLARE_LOGGING_CATEGORY(lcRecovery)
Q_DECLARE_LOGGING_CATEGORY(lcFramework)
Q_DECLARE_LOGGING_CATEGORY(lcAbout)
