#pragma once

#include <cstdlib>
#include <string>

// The value of a decimal number in C form ("-12", "3.5e2"), as strtod reads it. Whole
// numbers of up to 15 digits, nearly every number in a template, are exact in a double and
// are read here without strtod's pass.
inline double decimalNumber(const std::string& vsNumber)
{
    const size_t sign = !vsNumber.empty() && (vsNumber[0] == '-' || vsNumber[0] == '+') ? 1 : 0;
    if (vsNumber.size() > sign && vsNumber.size() - sign <= 15) {
        double whole = 0.0;
        size_t i = sign;
        for (; i < vsNumber.size() && vsNumber[i] >= '0' && vsNumber[i] <= '9'; ++i)
            whole = whole * 10.0 + (vsNumber[i] - '0');
        if (i == vsNumber.size())
            return sign && vsNumber[0] == '-' ? -whole : whole;
    }
    return std::strtod(vsNumber.c_str(), nullptr);
}
