#pragma once

#include <QString>

// Leading and trailing spaces removed, and only those, as the old Trim did: a tab or
// any other blank stays part of the text.
QString trimSpaces(const QString& text);
