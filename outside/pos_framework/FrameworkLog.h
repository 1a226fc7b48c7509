#pragma once

#include <QFile>
#include <QStringList>

// The framework's own log: one line per noteworthy step, appended to "PosFramework.log"
// in the company's log folder ($XDG_STATE_HOME/Verno) and kept in memory for the session.
class FrameworkLog {
public:
    void write(const QString& line);
    const QStringList& lines() const { return m_lines; }
    // Closes the file; a later line opens it again.
    void teardown();

private:
    QFile m_file;
    QStringList m_lines;
};
