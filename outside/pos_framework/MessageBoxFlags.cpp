#include "MessageBoxFlags.h"

namespace MessageBoxFlags {

Notifier::Buttons buttons(qint32 flags)
{
    switch (flags & 0x0F) {
    case 1: return Notifier::Buttons::OkCancel;
    case 2: return Notifier::Buttons::AbortRetryIgnore;
    case 3: return Notifier::Buttons::YesNoCancel;
    case 4: return Notifier::Buttons::YesNo;
    case 5: return Notifier::Buttons::RetryCancel;
    default: return Notifier::Buttons::Ok;
    }
}

Notifier::Icon icon(qint32 flags)
{
    switch (flags & 0xF0) {
    case 16: return Notifier::Icon::Critical;
    case 32: return Notifier::Icon::Question;
    case 48: return Notifier::Icon::Exclamation;
    case 64: return Notifier::Icon::Information;
    default: return Notifier::Icon::None;
    }
}

qint32 show(const QString& prompt, qint32 flags, const QString& title)
{
    return static_cast<qint32>(Notifier::current().messageBox(prompt, buttons(flags), icon(flags), title));
}

} // namespace MessageBoxFlags
