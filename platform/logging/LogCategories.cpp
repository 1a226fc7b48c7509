#include "LogCategories.h"

Q_LOGGING_CATEGORY(lcAutomation, "verno.automation")
Q_LOGGING_CATEGORY(lcGsmModem, "verno.gsm_modem")
Q_LOGGING_CATEGORY(lcQueueStore, "verno.queue_store")
Q_LOGGING_CATEGORY(lcProtect, "verno.protect")
Q_LOGGING_CATEGORY(lcScript, "verno.vbscript")
Q_LOGGING_CATEGORY(lcDesigner, "verno.designer")
Q_LOGGING_CATEGORY(lcSmsService, "verno.sms_service")
Q_LOGGING_CATEGORY(lcSmsServer, "verno.sms_server")
Q_LOGGING_CATEGORY(lcCommunication, "verno.communication")
Q_LOGGING_CATEGORY(lcRecovery, "verno.recovery")
Q_LOGGING_CATEGORY(lcFramework, "verno.pos_framework")
Q_LOGGING_CATEGORY(lcAbout, "verno.about")
