#pragma once

#include "ControlBase.h"

#include <array>
#include <cstddef>

// The property list of a label or a data box: the box's own first steps, then the ones
// both end with (font, height, growth, name, position, visibility, width).
template <std::size_t N>
constexpr std::array<ControlBase::ListStep, N + 11> textBoxSteps(const ControlBase::ListStep (&head)[N])
{
    using K = PropertyKey;
    constexpr ControlBase::ListStep tail[] = {
        {K::fontColor, {}, false},
        {K::fontName, {}, {}},
        {K::fontSize, {}, true},
        {K::height, true, true},
        {K::mayGrowHorizontally, true, {}},
        {K::mayGrowVertically, true, {}},
        {K::name, {}, {}},
        {K::posLeft, {}, {}},
        {K::posTop, {}, {}},
        {K::visible, true, false},
        {K::width, {}, {}},
    };
    std::array<ControlBase::ListStep, N + 11> steps{};
    std::size_t at = 0;
    for (const auto& step : head)
        steps[at++] = step;
    for (const auto& step : tail)
        steps[at++] = step;
    return steps;
}
