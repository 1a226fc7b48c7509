#include "Notifier.h"

namespace {

std::shared_ptr<Notifier>& slot()
{
    static std::shared_ptr<Notifier> notifier;
    return notifier;
}

} // namespace

Notifier::~Notifier() = default;

Notifier& Notifier::current()
{
    std::shared_ptr<Notifier>& n = slot();
    if (!n)
        n = std::make_shared<HeadlessNotifier>();
    return *n;
}

void Notifier::install(std::shared_ptr<Notifier> notifier)
{
    slot() = std::move(notifier);
}

Notifier::Answer HeadlessNotifier::messageBox(const QString&, Buttons buttons, Icon, const QString&)
{
    return firstAnswer(buttons);
}

Notifier::Answer HeadlessNotifier::firstAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    case Buttons::YesNoCancel:
    case Buttons::YesNo: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    }
    return Answer::Ok;
}

Notifier::Answer RecordingNotifier::messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    shown.append(Shown{text, buttons, icon, title});
    if (!answers.isEmpty())
        return answers.takeFirst();
    return HeadlessNotifier::firstAnswer(buttons);
}

ScopedRecordingNotifier::ScopedRecordingNotifier()
    : m_previous(slot()), m_recorder(std::make_shared<RecordingNotifier>())
{
    Notifier::install(m_recorder);
}

ScopedRecordingNotifier::~ScopedRecordingNotifier()
{
    Notifier::install(m_previous);
}
