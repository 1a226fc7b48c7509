#include "ScriptBuiltins.h"

#include "RaisedError.h"
#include "RegionalSettings.h"

#include <QByteArray>
#include <QCollator>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using namespace ScriptFunctionSets;
using A = const ScriptArgs&;
using C = const ScriptCallContext&;

// Windows-1252 between 0x80 and 0x9F; the five unassigned codes stand for themselves.
constexpr char16_t cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar fromCp1252(int code)
{
    return code >= 0x80 && code < 0xA0 ? QChar(cp1252High[code - 0x80]) : QChar(char16_t(code));
}

// A character that Windows-1252 cannot hold reads as "?", as the conversion to the code page does.
int toCp1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (cp1252High[i] == u)
            return 0x80 + i;
    return '?';
}

// Texts compared as text go by the regional locale's sort order with letter case ignored,
// as Windows' CompareString does, so "é" sorts before "f" and not after "z".
int textOrder(const QString& a, const QString& b)
{
    thread_local std::optional<QLocale> collatorLocale;
    thread_local QCollator collator;
    const QLocale& locale = RegionalSettings::current().locale;
    if (!collatorLocale || *collatorLocale != locale) {
        collator = QCollator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collatorLocale = locale;
    }
    return collator.compare(a, b);
}

qint32 nonNegative(const Variant& v)
{
    const qint32 n = longArg(v);
    if (n < 0)
        invalidCall();
    return n;
}

QString trimmed(const QString& s, bool left, bool right)
{
    qsizetype b = 0, e = s.size();
    while (left && b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (right && e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

template <class F>
Variant onText(const Variant& v, F f)
{
    if (v.isNull())
        return v;
    if (const QString* text = v.text())
        return Variant(f(*text));
    return Variant(f(v.toString()));
}

// Hex and Oct: 16 bits for the Integer kinds, 32 bits otherwise, two's complement.
Variant radixText(const Variant& v, int radix)
{
    if (v.isNull())
        return v;
    const bool shortKind = v.isEmpty() || v.type() == VarType::Boolean || v.type() == VarType::Integer;
    const qint32 n = v.toLong();
    const quint32 bits = shortKind ? quint32(quint16(qint16(n))) : quint32(n);
    return Variant(QString::number(bits, radix).toUpper());
}

// InStr's and InStrB's arguments: an optional start, the two texts, an optional compare.
struct Search {
    qint32 start = 1;
    Qt::CaseSensitivity cs = Qt::CaseSensitive;
    const Variant* haystack = nullptr;
    const Variant* needle = nullptr;
};

Search searchArgs(A a)
{
    Search search;
    qsizetype first = 0;
    if (a.size() >= 3) {
        search.start = longArg(a[0]);
        first = 1;
    }
    if (search.start < 1)
        invalidCall();
    search.cs = compareMode(a, int(first) + 2);
    search.haystack = &a[first];
    search.needle = &a[first + 1];
    return search;
}

// The 1-based position of f in s from start, in the units of the two (characters or bytes).
template <class Text, class Find>
Variant positionIn(const Text& s, const Text& f, qint32 start, Find find)
{
    // A start beyond the text finds nothing, not even an empty text.
    if (s.isEmpty() || start > s.size())
        return Variant(qint32(0));
    if (f.isEmpty())
        return Variant(start);
    return Variant(qint32(find(s, f, start - 1) + 1));
}

Variant inStr(A a)
{
    const Search search = searchArgs(a);
    if (search.haystack->isNull() || search.needle->isNull())
        return Variant::null();
    return positionIn(search.haystack->toString(), search.needle->toString(), search.start,
                      [&](const QString& s, const QString& f, qsizetype from) { return s.indexOf(f, from, search.cs); });
}

// The byte functions see a text as VBScript holds it: UTF-16, two bytes a character, low
// byte first. A result must be whole characters: a cut through one is 5, as a text here
// cannot hold the lone byte that VBScript would keep.
QByteArray bytesOf(const QString& s)
{
    QByteArray bytes;
    bytes.reserve(s.size() * 2);
    for (const QChar c : s) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

Variant bytePart(const Variant& v, qint64 from, qint64 count)
{
    if (v.isNull())
        return v;
    const QString s = v.toString();
    const qint64 size = qint64(s.size()) * 2;
    from = std::min(from, size);
    count = std::min(count, size - from);
    if (from % 2 != 0 || count % 2 != 0)
        invalidCall();
    return Variant(s.mid(from / 2, count / 2));
}

Variant inStrB(A a)
{
    const Search search = searchArgs(a);
    if (search.haystack->isNull() || search.needle->isNull())
        return Variant::null();
    const auto bytesFor = [&](const Variant& v) {
        return bytesOf(search.cs == Qt::CaseInsensitive ? changedCase(v.toString(), false) : v.toString());
    };
    return positionIn(bytesFor(*search.haystack), bytesFor(*search.needle), search.start,
                      [](const QByteArray& s, const QByteArray& f, qsizetype from) { return s.indexOf(f, from); });
}

Variant inStrRev(A a)
{
    qint32 start = a.given(2) ? longArg(a[2]) : -1;
    if (start == 0 || start < -1)
        invalidCall();
    const Qt::CaseSensitivity cs = compareMode(a, 3);
    // Unlike InStr, a Null text is no answer of Null but error 94.
    const QString s = textArg(a[0]), f = textArg(a[1]);
    if (start == -1)
        start = qint32(s.size());
    if (s.isEmpty())
        return Variant(qint32(0));
    if (f.isEmpty())
        return Variant(start);
    if (start > s.size())
        return Variant(qint32(0));
    const qsizetype from = start - f.size();
    if (from < 0)
        return Variant(qint32(0));
    return Variant(qint32(s.lastIndexOf(f, from, cs) + 1));
}

Variant replace(A a, C context)
{
    const QString expression = textArg(a[0]);
    const QString find = textArg(a[1]);
    const QString with = textArg(a[2]);
    const qint32 start = a.given(3) ? longArg(a[3]) : 1;
    const qint32 count = a.given(4) ? longArg(a[4]) : -1;
    const Qt::CaseSensitivity cs = compareMode(a, 5);
    if (start < 1 || count < -1)
        invalidCall();
    // Replace answers the text from start on, as VBScript does.
    const QString tail = expression.mid(start - 1);
    if (find.isEmpty() || count == 0)
        return Variant(tail);
    qint64 hits = 0;
    for (qsizetype p = tail.indexOf(find, 0, cs); p >= 0 && (count < 0 || hits < count);
         p = tail.indexOf(find, p + find.size(), cs))
        ++hits;
    checkLength(qint64(tail.size()) + hits * (qint64(with.size()) - find.size()), context);
    QString out;
    out.reserve(tail.size() + hits * (with.size() - find.size()));
    qsizetype from = 0;
    for (qint64 done = 0; done < hits; ++done) {
        const qsizetype p = tail.indexOf(find, from, cs);
        out += QStringView(tail).mid(from, p - from);
        out += with;
        from = p + find.size();
    }
    out += QStringView(tail).mid(from);
    return Variant(out);
}

Variant stringOf(A a, C context)
{
    const qint32 n = nonNegative(a[0]);
    if (a[1].isNull())
        return Variant::null();
    QChar c;
    if (a[1].isString()) {
        const QString s = a[1].toString();
        if (s.isEmpty())
            invalidCall();
        c = s[0];
    } else {
        qint32 code = longArg(a[1]) % 256;
        if (code < 0)
            code += 256;
        c = fromCp1252(code);
    }
    checkLength(n, context);
    return Variant(QString(n, c));
}

bool keptByEscape(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
           QStringView(u"@*_+-./").contains(c);
}

Variant escape(const Variant& v, C context)
{
    if (v.isNull())
        return v;
    const QString s = v.toString();
    qint64 length = 0;
    for (const QChar c : s)
        length += keptByEscape(c) ? 1 : (c.unicode() < 0x100 ? 3 : 6);
    checkLength(length, context);
    QString out;
    out.reserve(length);
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (keptByEscape(c))
            out += c;
        else if (u < 0x100)
            out += QLatin1Char('%') + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += QLatin1String("%u") + QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    }
    return Variant(out);
}

// The value of a run of hex digits, or -1 when one of them is none.
int hexValue(QStringView digits)
{
    bool ok = false;
    const int n = digits.toInt(&ok, 16);
    return ok && !digits.startsWith(u'+') && !digits.startsWith(u'-') ? n : -1;
}

// A "%" that starts no whole escape stays as it is.
Variant unescape(const Variant& v)
{
    if (v.isNull())
        return v;
    const QString s = v.toString();
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('%')) {
            const QStringView rest = QStringView(s).mid(i + 1);
            if (rest.size() >= 5 && rest[0] == QLatin1Char('u')) {
                if (const int n = hexValue(rest.mid(1, 4)); n >= 0) {
                    out += QChar(char16_t(n));
                    i += 5;
                    continue;
                }
            }
            if (rest.size() >= 2) {
                if (const int n = hexValue(rest.left(2)); n >= 0) {
                    out += QChar(char16_t(n));
                    i += 2;
                    continue;
                }
            }
        }
        out += s[i];
    }
    return Variant(out);
}

} // namespace

namespace {

// Beyond ASCII each character maps to one character, as the platform's case mapping does:
// QString's own mapping writes "SS" for a sharp s and two characters for a dotted capital I,
// which would lengthen a text and shift what follows it. A surrogate stays as it is.
QString changedCaseByCharacter(const QString& s, bool upper)
{
    QString out = s;
    for (QChar& c : out)
        if (!c.isSurrogate())
            c = upper ? c.toUpper() : c.toLower();
    return out;
}

} // namespace

// An ASCII text, the usual kind, maps by its 26 letters alone, and one with nothing to
// change is shared as it is.
QString ScriptFunctionSets::changedCase(const QString& s, bool upper)
{
    const char16_t first = upper ? u'a' : u'A';
    const auto changes = [first](char16_t c) { return c >= first && c <= first + 25; };
    qsizetype from = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80)
            return changedCaseByCharacter(s, upper);
        if (from < 0 && changes(c))
            from = i;
    }
    if (from < 0)
        return s;
    // Written whole into a new text: a copy to change would be shared first, then detached.
    QString out(s.size(), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const char16_t*>(s.constData());
    auto* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < s.size(); ++i)
        d[i] = changes(in[i]) ? char16_t(in[i] ^ 0x20) : in[i];
    return out;
}

void ScriptFunctionSets::addText(ScriptBuiltins::Table& t)
{
    add(t, "Asc", 1, 1, [](A a, C) {
        const QString s = textArg(a[0]);
        if (s.isEmpty())
            invalidCall();
        return Variant(qint16(toCp1252(s[0])));
    });
    add(t, "AscW", 1, 1, [](A a, C) {
        const QString s = textArg(a[0]);
        if (s.isEmpty())
            invalidCall();
        return Variant(static_cast<qint16>(s[0].unicode()));
    });
    add(t, "Chr", 1, 1, [](A a, C) {
        const qint32 code = longArg(a[0]);
        if (code < 0 || code > 255)
            invalidCall();
        return Variant(QString(fromCp1252(code)));
    });
    add(t, "ChrW", 1, 1, [](A a, C) {
        const qint32 code = longArg(a[0]);
        if (code < -32768 || code > 65535)
            invalidCall();
        return Variant(QString(QChar(char16_t(code & 0xFFFF))));
    });
    add(t, "Escape", 1, 1, [](A a, C c) { return escape(a[0], c); });
    add(t, "Unescape", 1, 1, [](A a, C) { return unescape(a[0]); });
    add(t, "Hex", 1, 1, [](A a, C) { return radixText(a[0], 16); });
    add(t, "Oct", 1, 1, [](A a, C) { return radixText(a[0], 8); });
    add(t, "InStr", 2, 4, [](A a, C) { return inStr(a); });
    add(t, "InStrRev", 2, 4, [](A a, C) { return inStrRev(a); });
    add(t, "LCase", 1, 1, [](A a, C) { return onText(a[0], [](const QString& s) { return changedCase(s, false); }); });
    add(t, "UCase", 1, 1, [](A a, C) { return onText(a[0], [](const QString& s) { return changedCase(s, true); }); });
    add(t, "LTrim", 1, 1, [](A a, C) { return onText(a[0], [](const QString& s) { return trimmed(s, true, false); }); });
    add(t, "RTrim", 1, 1, [](A a, C) { return onText(a[0], [](const QString& s) { return trimmed(s, false, true); }); });
    add(t, "Trim", 1, 1, [](A a, C) { return onText(a[0], [](const QString& s) { return trimmed(s, true, true); }); });
    add(t, "Left", 2, 2, [](A a, C) {
        const qint32 n = nonNegative(a[1]);
        if (a[0].isNull())
            return a[0];
        QString s = a.takeText(0); // a result of another call, usually, held nowhere else
        s.truncate(n);
        return Variant(std::move(s));
    });
    add(t, "Right", 2, 2, [](A a, C) {
        const qint32 n = nonNegative(a[1]);
        return onText(a[0], [n](const QString& s) { return s.right(n); });
    });
    add(t, "Mid", 2, 3, [](A a, C) {
        const qint32 start = longArg(a[1]);
        const qint32 length = a.given(2) ? nonNegative(a[2]) : -1;
        if (start < 1)
            invalidCall();
        return onText(a[0], [=](const QString& s) { return s.mid(start - 1, length); });
    });
    add(t, "Len", 1, 1, [](A a, C) {
        if (a[0].isNull())
            return a[0];
        return Variant(qint32(a[0].toString().size()));
    });
    add(t, "AscB", 1, 1, [](A a, C) {
        const QString s = textArg(a[0]);
        if (s.isEmpty())
            invalidCall();
        return Variant(qint16(s[0].unicode() & 0xFF));
    });
    add(t, "LenB", 1, 1, [](A a, C) {
        if (a[0].isNull())
            return a[0];
        return Variant(qint32(a[0].toString().size() * 2));
    });
    add(t, "LeftB", 2, 2, [](A a, C) { return bytePart(a[0], 0, nonNegative(a[1])); });
    add(t, "RightB", 2, 2, [](A a, C) {
        const qint32 n = nonNegative(a[1]);
        const qint64 size = a[0].isNull() ? 0 : qint64(a[0].toString().size()) * 2;
        return bytePart(a[0], std::max<qint64>(0, size - n), n);
    });
    add(t, "MidB", 2, 3, [](A a, C) {
        const qint32 start = longArg(a[1]);
        const qint64 length = a.given(2) ? nonNegative(a[2]) : std::numeric_limits<qint64>::max() / 2;
        if (start < 1)
            invalidCall();
        return bytePart(a[0], start - 1, length);
    });
    add(t, "InStrB", 2, 4, [](A a, C) { return inStrB(a); });
    add(t, "Replace", 3, 6, [](A a, C c) { return replace(a, c); });
    add(t, "Space", 1, 1, [](A a, C c) {
        const qint32 n = nonNegative(a[0]);
        checkLength(n, c);
        return Variant(QString(n, QLatin1Char(' ')));
    });
    add(t, "String", 2, 2, [](A a, C c) { return stringOf(a, c); });
    add(t, "StrComp", 2, 3, [](A a, C) {
        const Qt::CaseSensitivity cs = compareMode(a, 2);
        if (a[0].isNull() || a[1].isNull())
            return Variant::null();
        const QString x = a[0].toString(), y = a[1].toString();
        const int r = cs == Qt::CaseInsensitive ? textOrder(x, y) : x.compare(y, Qt::CaseSensitive);
        return Variant(qint16(r < 0 ? -1 : (r > 0 ? 1 : 0)));
    });
    add(t, "StrReverse", 1, 1, [](A a, C) {
        QString s = textArg(a[0]);
        std::reverse(s.begin(), s.end());
        return Variant(s);
    });
}
