#include "LogCategories.h"

Q_LOGGING_CATEGORY(lcAutomation, "verno.automation", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProtect, "verno.protect", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDesigner, "verno.designer", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSmsService, "verno.sms_service", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRecovery, "verno.recovery", QtInfoMsg)
