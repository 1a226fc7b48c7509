#pragma once

#include "LogStore.h"
#include "clsLog.h"

// The process-wide trace log: its store rtbLog and one clsLog bound to it. Made on first
// use, unloaded at the end of the design job. It needs no window: a view renders rtbLog
// only while it is shown (the designer's log window, which also clears on a double click
// and saves on a right-button release).
class frmLog {
public:
    static frmLog& instance();
    static bool isLoaded();
    // Destroys the log; the next use makes a new one.
    static void unload();

    bool addEntry(const QString& text) { return m_log.addEntry(text); }
    bool addEntry(QLatin1StringView text) { return m_log.addEntry(text); }
    void clearLog() { m_log.clearLog(); }
    bool saveLog() { return m_log.saveLog(); }
    void startEntryBlock(const QString& text) { m_log.startEntryBlock(text); }
    void endEntryBlock(const QString& text) { m_log.endEntryBlock(text); }

    clsLog& log() { return m_log; }
    LogStore* rtbLog() { return &m_store; }

    frmLog(const frmLog&) = delete;
    frmLog& operator=(const frmLog&) = delete;

private:
    frmLog();

    LogStore m_store;
    clsLog m_log;
};
