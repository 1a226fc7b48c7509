#pragma once

#include <QList>
#include <QString>

#include <memory>

// Everything a user is shown or hears outside the windows themselves: message boxes,
// beeps and the busy cursor. One process-wide, replaceable service, so tests run
// headless and see what a user would. The interface needs Qt Core only; the widget
// implementation (WidgetNotifier, platform/notifier/widgets) is for programs and windows.
class Notifier {
public:
    enum class Icon { None, Critical, Question, Exclamation, Information };
    enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
    // The numbers MsgBox answers.
    enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

    virtual ~Notifier();

    virtual Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title) = 0;
    virtual void beep() = 0;
    virtual void setBusy(bool busy) = 0;

    Answer message(const QString& text, Icon icon = Icon::None, const QString& title = {})
    {
        return messageBox(text, Buttons::Ok, icon, title);
    }

    // The installed service; a HeadlessNotifier when none was installed.
    static Notifier& current();
    static void install(std::shared_ptr<Notifier> notifier);
};

// Shows nothing and answers every box with its first button: the service of a process
// until it installs its own (the programs install the widget notifier at their start).
class HeadlessNotifier : public Notifier {
public:
    Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title) override;
    void beep() override {}
    void setBusy(bool) override {}

    // The answer a box gets when nobody is asked.
    static Answer firstAnswer(Buttons buttons);
};

// Records what the user would have seen and answers from a script: for tests and for
// headless runs.
class RecordingNotifier : public Notifier {
public:
    struct Shown {
        QString text;
        Buttons buttons;
        Icon icon;
        QString title;
    };

    Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title) override;
    void beep() override { ++beeps; }
    void setBusy(bool busy) override { busyStates.append(busy); }

    // Answers handed out in order; after them the first button's answer.
    QList<Answer> answers;
    QList<Shown> shown;
    int beeps = 0;
    QList<bool> busyStates;
};

// Installs a RecordingNotifier for one scope and puts the previous service back.
class ScopedRecordingNotifier {
public:
    ScopedRecordingNotifier();
    ~ScopedRecordingNotifier();
    ScopedRecordingNotifier(const ScopedRecordingNotifier&) = delete;
    ScopedRecordingNotifier& operator=(const ScopedRecordingNotifier&) = delete;

    RecordingNotifier& operator*() { return *m_recorder; }
    RecordingNotifier* operator->() { return m_recorder.get(); }

private:
    std::shared_ptr<Notifier> m_previous;
    std::shared_ptr<RecordingNotifier> m_recorder;
};
