#pragma once

#include "Notifier.h"

// Shows real message boxes (QMessageBox) and beeps through the application; without a
// QApplication it answers as the headless notifier does.
class WidgetNotifier : public Notifier {
public:
    Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title) override;
    void beep() override;
    void setBusy(bool busy) override;
};
