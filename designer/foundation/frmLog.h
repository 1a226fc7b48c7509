#pragma once

#include "clsLog.h"

#include <QTextEdit>
#include <QWidget>

// The process-wide trace-log window: hidden, borderless, off the task bar, caption
// "frmTree", its one text box rtbLog bound to a clsLog. Made on first use, unloaded at
// the end of the design job. A double click on the box clears the log; releasing the
// right mouse button saves it.
class frmLog : public QWidget {
public:
    static frmLog& instance();
    static bool isLoaded();
    // Destroys the window; the next use makes a new one.
    static void unload();

    bool addEntry(const QString& text) { return m_log.addEntry(text); }
    void clearLog() { m_log.clearLog(); }
    bool saveLog() { return m_log.saveLog(); }
    void startEntryBlock(const QString& text) { m_log.startEntryBlock(text); }
    void endEntryBlock(const QString& text) { m_log.endEntryBlock(text); }

    clsLog& log() { return m_log; }
    QTextEdit* rtbLog() const { return m_box; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmLog();

    QTextEdit* m_box;
    clsLog m_log;
};
