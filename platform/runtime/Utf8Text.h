#pragma once

#include <QByteArrayView>
#include <QString>

// UTF-8 bytes as text. QString::fromUtf8 drops a U+FEFF they begin with as a byte-order mark;
// in a stored value, a secret or a line it is a character of the text, as anywhere else in it.
// A file's own mark is its reader's to take off first.
namespace Utf8Text {

QString decode(QByteArrayView bytes);

} // namespace Utf8Text
