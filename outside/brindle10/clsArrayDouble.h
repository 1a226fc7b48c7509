#pragma once

#include "TypedArray.h"

// An array of double values, indexed from 0 to the bound given to redim.
class clsArrayDouble : public TypedArray<double> {
public:
    clsArrayDouble() : TypedArray("clsArrayDouble") {}
};
