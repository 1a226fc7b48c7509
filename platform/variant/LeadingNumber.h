#pragma once

#include <QString>

// The leading-number reading of VB's Val: blanks, tabs and line feeds are skipped wherever
// they stand; an optional sign, digits, ".", digits and an exponent (E or D) are taken,
// or an "&H"/"&O" number; reading stops at the first character that does not fit and a
// text without a number gives 0. The decimal point is always ".".
// Raises overflow (6) for a result beyond the double range.
double readLeadingNumber(const QString& text);
