#pragma once

#include <QStringView>

#include <cstdlib>
#include <optional>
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

// The value of a text that is an optional sign and up to 15 ASCII digits and nothing else,
// as decimalNumber reads it; nullopt for any other text. Saved numbers are nearly all such,
// and need no reading under the number rules.
inline std::optional<double> wholeNumber(QStringView text)
{
    const qsizetype sign = !text.isEmpty() && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
    if (text.size() == sign || text.size() - sign > 15)
        return std::nullopt;
    double whole = 0.0;
    for (qsizetype i = sign; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        whole = whole * 10.0 + (c - u'0');
    }
    return sign && text[0] == u'-' ? -whole : whole;
}
