#include "LeadingNumber.h"

#include "DecimalNumber.h"
#include "RaisedError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool isSkipped(QChar c)
{
    // A carriage return is not among them: it ends the number like any other misfit.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// The text without the characters Val passes over; the text itself (shared, no copy) when
// it has none, as nearly every value read from a file.
QString compacted(const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), isSkipped))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isSkipped(c))
            out.append(c);
    return out;
}

double radixNumber(const QString& digits, int radix)
{
    quint64 value = 0;
    qsizetype i = 0;
    for (; i < digits.size(); ++i) {
        const int d = QChar(digits[i]).digitValue();
        const int hex = (radix == 16 && d < 0) ? QStringLiteral("abcdef").indexOf(digits[i].toLower()) : -1;
        const int v = d >= 0 ? d : (hex >= 0 ? 10 + hex : -1);
        if (v < 0 || v >= radix)
            break;
        value = value * radix + v;
        if (value > 0xFFFFFFFFull)
            throw RaisedError::vb(VbError::Overflow);
    }
    // As VB reads &H literals: 16 bits when they fit, else 32 bits, both signed.
    if (value <= 0xFFFF)
        return static_cast<qint16>(static_cast<quint16>(value));
    return static_cast<qint32>(static_cast<quint32>(value));
}

} // namespace

double readLeadingNumber(const QString& text)
{
    if (const auto whole = wholeNumber(text))
        return *whole;
    const QString s = compacted(text);
    if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
        const QChar kind = s[1].toUpper();
        if (kind == QLatin1Char('H'))
            return radixNumber(s.mid(2), 16);
        if (kind == QLatin1Char('O'))
            return radixNumber(s.mid(2), 8);
        return 0.0;
    }
    std::string number;
    qsizetype i = 0;
    auto digitsAt = [&](qsizetype& pos) {
        qsizetype start = pos;
        while (pos < s.size() && s[pos] >= QLatin1Char('0') && s[pos] <= QLatin1Char('9'))
            number.push_back(char(s[pos++].unicode()));
        return pos - start;
    };
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        number.push_back(char(s[i++].unicode()));
    qsizetype mantissa = digitsAt(i);
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        number.push_back('.');
        ++i;
        mantissa += digitsAt(i);
    }
    if (mantissa == 0)
        return 0.0;
    if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exponent.push_back(char(s[j++].unicode()));
        qsizetype start = j;
        while (j < s.size() && s[j] >= QLatin1Char('0') && s[j] <= QLatin1Char('9'))
            exponent.push_back(char(s[j++].unicode()));
        if (j > start)
            number += exponent;
    }
    const double value = decimalNumber(number);
    if (std::isinf(value))
        throw RaisedError::vb(VbError::Overflow);
    return value;
}
