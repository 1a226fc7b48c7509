#pragma once

#include <QString>
#include <QStringList>

// The families the designer's windows draw their text in, besides the application's own.
namespace WindowFonts {

// A ticket's page and the controls on it.
inline QString page()
{
    return QStringLiteral("Courier New");
}

// The panes beside the page.
inline QString pane()
{
    return QStringLiteral("MS Sans Serif");
}

// Those the first window draws in, for a start to look up ahead of it.
inline QStringList firstWindow()
{
    return {page(), pane()};
}

} // namespace WindowFonts
