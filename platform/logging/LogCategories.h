#pragma once

#include <QLoggingCategory>

// One category per area of the suite ("verno.<area>"). Information, warnings and worse are
// written; debug lines (such as the errors cleared on purpose) only when QT_LOGGING_RULES
// asks for them, e.g. "verno.*.debug=true" or "verno.designer.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcAutomation)
Q_DECLARE_LOGGING_CATEGORY(lcProtect)
Q_DECLARE_LOGGING_CATEGORY(lcDesigner)
Q_DECLARE_LOGGING_CATEGORY(lcSmsService)
Q_DECLARE_LOGGING_CATEGORY(lcRecovery)
