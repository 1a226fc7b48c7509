#pragma once

#include "TypedArray.h"

// An array of float values, indexed from 0 to the bound given to redim.
class clsArraySingle : public TypedArray<float> {
public:
    clsArraySingle() : TypedArray("clsArraySingle") {}
};
