#pragma once

#include <algorithm>
#include <vector>

// The middle of the measured times (the mean of the two middle ones for an even count): one
// busy moment of the shared machine cannot move it.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}
