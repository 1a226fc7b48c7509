#pragma once

#include <QString>

#include <memory>

class IDataEvents;
class frmOfflineDataRecover;

// What is particular to this tool: its names and id, the recovery that opens the
// transfer window, and the end of the work.
namespace modDunmereSpecifications {

constexpr qint32 applicationId = 13;

// The tool's title: the title of its own boxes, and of any box without a title.
QString programTitle();
const QString& displayName();
const QString& shortName();

// Opens the transfer window when the offline database opens and holds movements;
// otherwise tells the user why not.
void runRecovery();
// Shuts the framework down; a failure ends the shutdown and is dropped. Closes no window.
void endApplication();

// Creates the one handler of the data manager's events and keeps it for the process.
std::shared_ptr<IDataEvents> createDataEventsHandler();
void setApplicationNames();
void setApplicationId();

// The transfer window once runRecovery has opened it, else nothing.
frmOfflineDataRecover* transferWindow();
// Destroys the transfer window and the handler; for the end of the process.
void releaseProcessState();

} // namespace modDunmereSpecifications
