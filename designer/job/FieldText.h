#pragma once

#include <QString>
#include <QStringList>

// How one field's text is laid into its columns when printed: cut, broken into lines or
// widened, then justified. Columns are whole character cells of the field's font.
namespace FieldText {

// The textJustification codes as the property grid offers them; any other code is left.
constexpr qint32 JustifyLeft = 0;
constexpr qint32 JustifyCentre = 1;
constexpr qint32 JustifyRight = 2;

// The text broken into lines of at most vColumns characters: at every line break in it (CR LF,
// CR or LF), then at the last blank that keeps a line within the columns, or inside a word
// longer than a line. Blanks at a break are dropped; an empty text is one empty line. Fewer
// than one column gives one empty line.
QStringList breakIntoLines(const QString& vsText, qint32 vColumns);

// The text up to its first line break: a field printed on one line. A line break left in a
// printed line would move the paper in the middle of it.
QString firstLine(const QString& vsText);

// The text placed in vColumns characters by the justification code: padded in front for
// right and centre (centre leans left), never longer than the columns.
QString justify(const QString& vsText, qint32 vColumns, qint32 vJustification);

} // namespace FieldText
