#pragma once

#include "ILocalizer.h"
#include "SMSService.h"

#include <QLocale>
#include <QString>

#include <memory>

class frmService;

// The program's process-wide objects: the tray window, the service and the localizer.
namespace modMain {

// The program's title: the title of its own boxes, and of any box without a title.
QString programTitle();

// The start routine: loads the hidden tray window unless another instance runs.
// False when the program is to end at once.
bool startUp(bool anotherInstanceRuns);

// The service, built (with the whole communication wiring) on the first call.
std::shared_ptr<SMSService> getSMSService();
// The localizer, its language file picked from the user's locale on the first call.
ILocalizer& getLocalizer();
// Drops the tray window, the service and the localizer, in that order.
void releaseGlobals();
// Loads the tray window when there is none and shows it.
void showServiceWindow();
// The tray window while it is loaded.
frmService* serviceWindow();

// The locale's abbreviated language name as Windows spells it: "PTB", "ESM", "CAT", "FRA".
QString abbreviatedLanguageName(const QLocale& locale);
// "PTG", "ESN" or "ENG" for an abbreviated language name.
QString languageCodeFor(const QString& abbreviatedName);
// The language file of a code; the files travel inside the program, so an installed
// program finds them wherever it lies.
QString languageFilePath(const QString& languageCode);

}
