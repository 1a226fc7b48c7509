#pragma once

#include <QString>

// Ids and names lose their leading and trailing spaces, and only those: a tab or any
// other blank stays part of the text.
QString trimSpaces(const QString& text);
