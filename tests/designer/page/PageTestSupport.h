#pragma once

#include "ControlValues.h"
#include "PageFixture.h"
#include "clsTemplatePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// The page fixture with the page tests' leaves.
class PageTest : public PageFixture {
protected:
    std::shared_ptr<IGeneralControl> leaf(float left, float top, qint32 type = 1, float height = 1, float width = 3,
                                          const QString& field = QString())
    {
        bool raise = false;
        return page->createNonContainer(left, top, height, width, type, field, raise);
    }
};

inline float topOf(const std::shared_ptr<IGeneralControl>& c) { return ControlValues::top(c); }
inline float leftOf(const std::shared_ptr<IGeneralControl>& c) { return ControlValues::left(c); }
inline float heightOf(const std::shared_ptr<IGeneralControl>& c) { return ControlValues::height(c); }
inline float widthOf(const std::shared_ptr<IGeneralControl>& c) { return ControlValues::width(c); }
inline void setRect(const std::shared_ptr<IGeneralControl>& c, float left, float top, float height, float width)
{
    ControlValues::put(c->getPosLeft(), left);
    ControlValues::put(c->getPosTop(), top);
    ControlValues::put(c->getHeight(), height);
    ControlValues::put(c->getWidth(), width);
}
