#pragma once

#include <QString>
#include <QStringList>

// The framework takes an application's command line as one text: arguments apart by
// blanks; an argument that is empty or holds a blank, a tab or a double quote stands in
// double quotes, a quote inside it as \" and the backslashes just before a quote doubled.
// So every argument keeps its bounds on the way.
namespace CommandLineText {

// Arguments that need no quotes come out as they are, joined by one blank.
QString join(const QStringList& arguments);
// The arguments again, as the framework reads the text.
QStringList split(const QString& text);

} // namespace CommandLineText
