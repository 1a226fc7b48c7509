#pragma once

#include <QLocale>
#include <QString>

// Qt's own texts (the standard buttons of message boxes, the file and folder dialogs) in the
// language a program shows its own texts in. One translator per process, replaced when the
// program's language is decided again. No translation for the language, or no file at all,
// leaves Qt's English: that is no error.
namespace QtBaseTranslation {

// Installs Qt's translation for language from folder (Qt's translations folder when empty);
// true when one was found. A language with no file of its own variant takes its main
// variant's (Qt ships Portuguese only as Brazilian).
bool install(const QLocale& language, const QString& folder = {});

} // namespace QtBaseTranslation
