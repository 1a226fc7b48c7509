#include "ScriptPatterns.h"

#include "RaisedError.h"
#include "RegionalSettings.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Item {
    enum Type { Literal, Zero, Hash, Point, Comma, Exponent } type;
    QString text; // Literal; Exponent: "E+", "e-", ...
};

} // namespace

struct ScriptPatterns::NumberLayout {
    std::vector<Item> items;
    int integerPlaceholders = 0;
    int fractionPlaceholders = 0;
    int fractionZeros = 0; // placeholders up to and including the last "0" after the point
    int exponentZeros = 0;
    bool hasPoint = false;
    bool grouping = false;
    int scaling = 0; // commas that divide by 1000
    int percents = 0;
    bool hasExponent = false;
};

namespace {

using Layout = ScriptPatterns::NumberLayout;

Layout layoutOf(const QString& s)
{
    Layout l;
    bool afterPoint = false, afterExponent = false;
    bool integerZero = false; // a "0" before the point: the "#"s after it show zeros too
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            l.items.push_back({Item::Literal, s.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                l.items.push_back({Item::Literal, QString(s[++i])});
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool inInteger = !afterPoint && !afterExponent;
            integerZero = integerZero || (inInteger && c == QLatin1Char('0'));
            l.items.push_back({c == QLatin1Char('0') || (inInteger && integerZero) ? Item::Zero : Item::Hash, {}});
            if (afterExponent) {
                if (c == QLatin1Char('0'))
                    ++l.exponentZeros;
            } else if (afterPoint) {
                ++l.fractionPlaceholders;
                if (c == QLatin1Char('0'))
                    l.fractionZeros = l.fractionPlaceholders;
            } else {
                ++l.integerPlaceholders;
            }
        } else if (c == QLatin1Char('.') && !afterPoint && !afterExponent) {
            afterPoint = true;
            l.hasPoint = true;
            l.items.push_back({Item::Point, {}});
        } else if (c == QLatin1Char(',') && !afterExponent) {
            l.items.push_back({Item::Comma, {}});
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !afterExponent && i + 2 < s.size() &&
                   (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-')) &&
                   (s[i + 2] == QLatin1Char('0') || s[i + 2] == QLatin1Char('#'))) {
            afterExponent = true;
            l.hasExponent = true;
            l.items.push_back({Item::Exponent, s.mid(i, 2)});
            ++i;
        } else {
            if (c == QLatin1Char('%'))
                ++l.percents;
            l.items.push_back({Item::Literal, QString(c)});
        }
    }
    // A comma with digit placeholders on both sides groups the integer digits; a comma that
    // no digit placeholder follows divides by a thousand.
    bool digitBefore = false;
    for (size_t k = 0; k < l.items.size(); ++k) {
        const Item::Type type = l.items[k].type;
        if (type == Item::Exponent)
            break;
        if (type == Item::Zero || type == Item::Hash)
            digitBefore = true;
        if (type != Item::Comma || !digitBefore)
            continue;
        bool digitAfter = false, pointBetween = false;
        for (size_t j = k + 1; j < l.items.size() && !digitAfter; ++j) {
            if (l.items[j].type == Item::Exponent)
                break;
            pointBetween = pointBetween || l.items[j].type == Item::Point;
            digitAfter = l.items[j].type == Item::Zero || l.items[j].type == Item::Hash;
        }
        if (!digitAfter || pointBetween)
            ++l.scaling;
        else
            l.grouping = true;
    }
    return l;
}

// A non-negative number as decimal digits: value = 0.digits * 10^point. Fifteen
// significant digits, as the platform's conversions keep.
struct Decimal {
    std::string digits;
    int point = 0;

    static Decimal of(double x)
    {
        Decimal d;
        if (x == 0.0) {
            d.digits.assign(1, '0');
            d.point = 1;
            return d;
        }
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
        // d.dddddddddddddde[+-]xx
        const char* e = std::find(buffer, r.ptr, 'e');
        int exponent = 0;
        std::from_chars(*(e + 1) == '+' ? e + 2 : e + 1, r.ptr, exponent);
        d.point = exponent + 1;
        // The leading digit is never zero: trailing zeros go, the point is skipped.
        const char* end = e;
        while (end > buffer + 2 && *(end - 1) == '0')
            --end;
        d.digits.assign(1, buffer[0]);
        if (end > buffer + 2)
            d.digits.append(buffer + 2, size_t(end - (buffer + 2)));
        return d;
    }

    // Keeps `keep` digits, rounding half away from zero as Format does.
    void roundTo(qsizetype keep)
    {
        if (keep >= qsizetype(digits.size()))
            return;
        if (keep < 0) {
            digits.assign(1, '0');
            point = 1;
            return;
        }
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            qsizetype i = keep - 1;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else { // all nines: 1 and as many zeros
                digits.push_back('0');
                digits[0] = '1';
                ++point;
            }
        }
        if (digits.empty()) {
            digits.assign(1, '0');
            point = 1;
        }
    }

    char at(qsizetype i) const { return i >= 0 && i < qsizetype(digits.size()) ? digits[i] : '0'; }

    bool isZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

QString render(const Layout& l, const std::string& integerDigits, const std::string& fractionDigits, int exponent,
               bool negative)
{
    const RegionalSettings& rs = RegionalSettings::current();
    // Integer digits fill the placeholders from the right; a surplus goes before the first
    // placeholder (or before the point when the pattern has no integer placeholders).
    const int places = l.integerPlaceholders;
    const qsizetype have = qsizetype(integerDigits.size());
    qsizetype shownDigits = qMax<qsizetype>(have - places, 0); // for grouping
    {
        int p = 0;
        for (const Item& item : l.items) {
            if (item.type == Item::Point || item.type == Item::Exponent)
                break;
            if (item.type == Item::Zero || item.type == Item::Hash)
                if (places - 1 - p++ < have || item.type == Item::Zero)
                    ++shownDigits;
        }
    }
    // Characters gather on the stack: one allocation for the result, none per character.
    struct Buffer {
        QVarLengthArray<QChar, 64> chars;
        Buffer& operator+=(QChar c) { chars.append(c); return *this; }
        Buffer& operator+=(const QString& s) { chars.append(s.constData(), s.size()); return *this; }
    } out;
    if (negative)
        out += QLatin1Char('-');
    qsizetype emitted = 0;
    const auto digit = [&](char c) {
        out += QLatin1Char(c);
        const qsizetype right = shownDigits - ++emitted;
        if (l.grouping && right > 0 && right % 3 == 0)
            out += rs.thousandsSeparator;
    };
    bool surplusDone = false;
    const auto surplus = [&] {
        if (surplusDone)
            return;
        surplusDone = true;
        for (qsizetype k = 0; k < have - places; ++k)
            digit(integerDigits[k]);
    };
    int placeholder = 0;
    qsizetype fraction = 0;
    bool inFraction = false, inExponent = false;
    for (const Item& item : l.items) {
        switch (item.type) {
        case Item::Literal: out += item.text; break;
        case Item::Comma: break;
        case Item::Point:
            surplus();
            inFraction = true;
            out += rs.decimalSeparator;
            break;
        case Item::Exponent:
            surplus();
            inExponent = true;
            out += item.text[0];
            if (exponent < 0)
                out += QLatin1Char('-');
            else if (item.text[1] == QLatin1Char('+'))
                out += QLatin1Char('+');
            out += QStringLiteral("%1").arg(std::abs(exponent), qMax(l.exponentZeros, 1), 10, QLatin1Char('0'));
            break;
        case Item::Zero:
        case Item::Hash:
            if (inExponent)
                break;
            if (inFraction) {
                if (fraction < qsizetype(fractionDigits.size()))
                    out += QLatin1Char(fractionDigits[fraction]);
                ++fraction;
                break;
            }
            surplus();
            {
                const qsizetype fromRight = places - 1 - placeholder++;
                if (fromRight < have)
                    digit(integerDigits[have - 1 - fromRight]);
                else if (item.type == Item::Zero)
                    digit('0');
            }
            break;
        }
    }
    return QString(out.chars.constData(), out.chars.size()); // a section of literals alone shows no digits
}

// Templates format the same few patterns again and again.
const Layout& cachedLayout(const QString& section)
{
    thread_local QHash<QString, Layout> cache;
    const auto it = cache.constFind(section);
    if (it != cache.cend())
        return *it;
    // Long sections come from hostile texts, not from templates: they are not kept.
    if (section.size() > 64) {
        thread_local Layout scratch;
        scratch = layoutOf(section);
        return scratch;
    }
    if (cache.size() >= 256)
        cache.clear();
    return *cache.insert(section, layoutOf(section));
}

} // namespace

QString ScriptPatterns::number(double value, const QString& section, bool negativeSign)
{
    return number(value, cachedLayout(section), negativeSign);
}

std::shared_ptr<const ScriptPatterns::NumberLayout> ScriptPatterns::compileNumber(const QString& section)
{
    return std::make_shared<const NumberLayout>(layoutOf(section));
}

QString ScriptPatterns::number(double value, const NumberLayout& l, bool negativeSign)
{
    double x = std::fabs(value);
    // Most patterns neither percent nor scale: no pow for them.
    if (l.percents != 0 || l.scaling != 0)
        x = x * std::pow(100.0, l.percents) / std::pow(1000.0, l.scaling);
    if (!std::isfinite(x))
        throw RaisedError::vb(VbError::Overflow);
    Decimal d = Decimal::of(x);
    std::string integerDigits, fractionDigits;
    int exponent = 0;
    if (l.hasExponent) {
        const int lead = l.integerPlaceholders;
        d.roundTo(qMax(1, lead + l.fractionPlaceholders));
        if (!d.isZero())
            exponent = d.point - lead;
        for (int k = 0; k < lead; ++k)
            integerDigits += d.at(k);
        for (int k = 0; k < l.fractionPlaceholders; ++k)
            fractionDigits += d.at(lead + k);
    } else {
        d.roundTo(d.point + l.fractionPlaceholders);
        for (qsizetype k = 0; k < d.point; ++k)
            integerDigits += d.at(k);
        for (int k = 0; k < l.fractionPlaceholders; ++k)
            fractionDigits += d.at(d.point + k);
    }
    // Leading zeros belong to the placeholders, not to the number.
    integerDigits.erase(0, std::min(integerDigits.find_first_not_of('0'), integerDigits.size()));
    // Hash placeholders after the point drop trailing zeros.
    qsizetype shown = qsizetype(fractionDigits.size());
    while (shown > l.fractionZeros && fractionDigits[shown - 1] == '0')
        --shown;
    fractionDigits.resize(shown);
    // A negative number keeps its minus when it rounds to zero: Format(-0.001, "0.00") is "-0.00".
    return render(l, integerDigits, fractionDigits, exponent, negativeSign && value < 0);
}
