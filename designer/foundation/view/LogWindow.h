#pragma once

#include "LogBox.h"

#include <QWidget>

// The trace log's window: borderless, off the task bar, caption "frmTree", its one box
// rtbLog showing the process-wide log (frmLog) while the window is shown. A double click
// on the box clears the log; releasing the right mouse button saves it.
class LogWindow : public QWidget {
public:
    explicit LogWindow(QWidget* parent = nullptr);

    LogBox* rtbLog() const { return m_box; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LogBox* m_box;
};
