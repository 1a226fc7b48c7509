#pragma once

#include <QString>

#include <optional>

// The number a phone stands for as the GSM device dials it: blanks and the usual separators
// between its digits ("+351 (91) 234-5678") are no part of it; what is left is an optional
// "+" and 1 to 20 digits. The device refuses any other phone, so the intakes refuse it too.
namespace DialNumber {

// The digits to dial, or nothing when the device can never dial this phone.
std::optional<QString> of(const QString& phone);

}
