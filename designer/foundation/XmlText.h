#pragma once

#include <QString>
#include <QStringView>

// The characters an XML 1.0 document can hold (its Char production): tab, line feed,
// carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD and U+10000 up, the last as
// surrogate pairs. A template holding any other reads in no strict reader, not even
// written as a character reference.
namespace XmlText {
// Whether every character of the text is one XML 1.0 holds: the text can be written as it is.
bool holdsAll(QStringView vsText);
// The text without the characters XML 1.0 does not hold.
QString withoutUnheld(QStringView vsText);
}
