#pragma once

#include "TypedArray.h"

// An array of qint16 values, indexed from 0 to the bound given to redim.
class clsArrayInteger : public TypedArray<qint16> {
public:
    clsArrayInteger() : TypedArray("clsArrayInteger") {}
};
