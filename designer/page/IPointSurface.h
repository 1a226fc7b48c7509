#pragma once

#include <QtGlobal>

// A drawing surface on which a grid plots its points.
class IPointSurface {
public:
    virtual ~IPointSurface() = default;
    virtual void pset(float x, float y, qint32 colour) = 0;
    virtual void refresh() = 0;
};
