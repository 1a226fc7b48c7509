#pragma once

#include "RotatingFile.h"

#include <QStringList>

// The framework's own log: one line per noteworthy step, appended to "PosFramework.log"
// in the company's log folder ($XDG_STATE_HOME/Verno), capped and rotated, and kept in
// memory for the session.
class FrameworkLog {
public:
    void write(const QString& line);
    const QStringList& lines() const { return m_lines; }
    // Writes the closing line; a later line goes to the file as before.
    void teardown();

private:
    QStringList m_lines;
};
