#pragma once

#include <QtGlobal>

// A window or picture box that measures its children in a scale mode (ScaleUnits).
class IScaleContainer {
public:
    virtual ~IScaleContainer() = default;
    virtual qint32 getScaleMode() const = 0;
};
