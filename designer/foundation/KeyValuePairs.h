#pragma once

#include "Variant.h"

#include <memory>

class clsKeyValueList;

// A clsKeyValueList argument as a remote host passes it: no objects travel, so the list
// comes as an array of (key, value) pairs, and Nothing stands for no list (nullptr).
// Anything else is a type mismatch of the call (13, no source).
std::shared_ptr<clsKeyValueList> pairsToList(const Variant& value);
