#pragma once

#include "Notifier.h"

#include <QString>

// Shows real message boxes (QMessageBox) and beeps through the application; without a
// QApplication it answers as the headless notifier does.
class WidgetNotifier : public Notifier {
public:
    // A box without a title of its own takes the program's title, or the application name
    // when the program gives none. Not the application's display name: the desktop would
    // add that to the title of every window.
    explicit WidgetNotifier(QString programTitle = {});

    Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title) override;
    void beep() override;
    void setBusy(bool busy) override;

private:
    QString m_programTitle;
};
