#pragma once

#include <QLocale>

// The Windows locale id (LCID) of a locale, as VBScript's GetLocale answers it: 0x0409 for
// the C locale, 0x1000 for a locale Windows knows only by name or not at all, as Windows
// answers for a locale without an id of its own.
qint32 windowsLocaleId(const QLocale& locale);
