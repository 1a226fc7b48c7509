#pragma once

#include "NoBehaviourObject.h"

#include <QString>

// A snapshot of one control's rectangle, positions relative to its parent section.
class clsPositioningValues : public NoBehaviourObject {
public:
    float mPosTop = 0.0f;
    float mPosLeft = 0.0f;
    float mHeight = 0.0f;
    float mWidth = 0.0f;
    QString mKey;
};
