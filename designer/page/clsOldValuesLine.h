#pragma once

#include "NoBehaviourObject.h"

#include <QString>

// The saved values of one text row.
class clsOldValuesLine : public NoBehaviourObject {
public:
    float msngLineHeight = 0.0f;
    float msngLinePosTop = 0.0f;
    qint32 mlFontSize = 0;
    QString msKey;
};
