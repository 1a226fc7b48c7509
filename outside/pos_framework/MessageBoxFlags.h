#pragma once

#include "Notifier.h"

// Windows message-box flags as the framework's callers pass them: the low nibble picks
// the buttons, the next one the icon.
namespace MessageBoxFlags {

Notifier::Buttons buttons(qint32 flags);
Notifier::Icon icon(qint32 flags);
// Shows the box through the notifier and answers the button's code (1 OK ... 7 No).
qint32 show(const QString& prompt, qint32 flags, const QString& title);

} // namespace MessageBoxFlags
