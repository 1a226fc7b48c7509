#pragma once

#include "TypedArray.h"

// An array of bool values, indexed from 0 to the bound given to redim.
class clsArrayBoolean : public TypedArray<bool> {
public:
    clsArrayBoolean() : TypedArray("clsArrayBoolean") {}
};
