#pragma once

#include <QRect>

#include <gtest/gtest.h>

// A window that scrolls a viewport with two bars of its own: the vertical bar on the right edge, the
// horizontal one on the bottom edge, the viewport in the rest but the corner between the bars. Relations
// only, in the window's coordinates: how thick a bar is belongs to the style.
inline void expectBarsOnTheEdgesAroundTheViewport(const QRect& window, const QRect& vertical, const QRect& horizontal,
                                                  const QRect& viewport)
{
    EXPECT_EQ(vertical.topRight(), window.topRight()) << "the vertical bar hugs the right edge";
    EXPECT_EQ(horizontal.bottomLeft(), window.bottomLeft()) << "the horizontal bar hugs the bottom edge";
    EXPECT_EQ(vertical.bottom() + 1, horizontal.top()) << "the vertical bar ends where the horizontal one starts";
    EXPECT_EQ(horizontal.right() + 1, vertical.left()) << "the horizontal bar ends where the vertical one starts";
    EXPECT_EQ(viewport.topLeft(), window.topLeft());
    EXPECT_EQ(viewport.right() + 1, vertical.left()) << "the viewport reaches the vertical bar";
    EXPECT_EQ(viewport.bottom() + 1, horizontal.top()) << "the viewport reaches the horizontal bar";
}
