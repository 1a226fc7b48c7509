#pragma once

#include "Variant.h"

#include <QString>

// The intrinsic constants of VBScript (vbCrLf, vbRed, vbMonday, vbShortDate, ...): a text
// reads them as it reads True or Null, so that a line break or a week code written with
// them is that value rather than an undeclared, empty name.
class ScriptConstants {
public:
    // Nothing for a name that is no constant; the name is folded with QString::toLower.
    static const Variant* find(const QString& foldedName);
};
