#pragma once

#include <QStringList>

// Element 0 of a list of texts that an event delivered; a list without it is a
// subscript error (9), as reading past an array's bounds is.
QString elementZero(const QStringList& list);
