#include "ScriptBuiltins.h"

#include "Dispatch.h"
#include "ScriptErrors.h"
#include "RegionalSettings.h"
#include "ScriptFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

using ScriptFunctionSets::add;
using ScriptFunctionSets::invalidCall;

Variant refused(const ScriptArgs&, const ScriptCallContext&)
{
    throw ScriptErrors::runtime(VbError::PermissionDenied);
}

Variant convert(const Variant& v, VarType type)
{
    if (v.isNull())
        throw RaisedError::vb(VbError::InvalidUseOfNull);
    return v.changeType(type);
}

double real(const Variant& v)
{
    if (v.isNull())
        throw RaisedError::vb(VbError::InvalidUseOfNull);
    return v.toDouble();
}

Variant finiteResult(double r)
{
    if (!std::isfinite(r))
        throw RaisedError::vb(VbError::Overflow);
    return Variant(r);
}

// Int and Fix keep the kind of their argument; texts and dates give Double and Date.
template <class Rounder>
Variant wholePart(const Variant& v, Rounder r)
{
    switch (v.type()) {
    case VarType::Null:
    case VarType::Integer:
    case VarType::Long: return v;
    case VarType::Empty: return Variant(qint16(0));
    case VarType::Boolean: return Variant(v.toInteger());
    case VarType::Single: return Variant(static_cast<float>(r(double(v.toSingle()))));
    case VarType::Date: return Variant::fromDate(r(v.toDouble()));
    default: return Variant(r(v.toDouble()));
    }
}

Variant roundTo(const Variant& v, const Variant& places)
{
    if (v.isNull())
        return v;
    const qint32 n = ScriptFunctionSets::longArg(places);
    if (n < 0 || n > 22)
        invalidCall();
    switch (v.type()) {
    case VarType::Integer:
    case VarType::Long: return v;
    case VarType::Empty: return Variant(qint16(0));
    case VarType::Boolean: return Variant(v.toInteger());
    default: break;
    }
    const double x = v.toDouble();
    const double scale = std::pow(10.0, n);
    double r = std::nearbyint(x * scale) / scale; // half to even
    if (!std::isfinite(x * scale))
        r = x;
    if (v.type() == VarType::Single)
        return Variant(static_cast<float>(r));
    return v.type() == VarType::Date ? Variant::fromDate(r) : Variant(r);
}

bool isNumericText(const QString& text)
{
    try {
        Variant(text).toDouble();
        return true;
    } catch (const RaisedError&) {
        return false;
    }
}

QString typeName(const Variant& v)
{
    switch (v.type()) {
    case VarType::Empty: return QStringLiteral("Empty");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Integer: return QStringLiteral("Integer");
    case VarType::Long: return QStringLiteral("Long");
    case VarType::Single: return QStringLiteral("Single");
    case VarType::Double: return QStringLiteral("Double");
    case VarType::Date: return QStringLiteral("Date");
    case VarType::String: return QStringLiteral("String");
    case VarType::Boolean: return QStringLiteral("Boolean");
    case VarType::Array: return QStringLiteral("Variant()");
    case VarType::Object: return v.isNothing() ? QStringLiteral("Nothing") : v.toObject()->typeName();
    default: return QStringLiteral("Unknown");
    }
}

// FormatNumber's tri-state arguments: -1 true, 0 false, -2 the regional default.
int triState(const ScriptArgs& a, int index)
{
    if (!a.given(index) || a[index].isEmpty())
        return -2;
    const qint32 v = ScriptFunctionSets::longArg(a[index]);
    if (v != -1 && v != 0 && v != -2)
        invalidCall();
    return v;
}

using NumberFormat = QString (*)(double value, int digits, int leadingDigit, int bracketsForNegative,
                                 int groupDigits);

// FormatNumber, FormatCurrency and FormatPercent take the same arguments.
Variant formatted(const ScriptArgs& a, NumberFormat format)
{
    if (a[0].isNull())
        throw RaisedError::vb(VbError::TypeMismatch);
    const qint32 digits = a.given(1) && !a[1].isEmpty() ? ScriptFunctionSets::longArg(a[1]) : -1;
    if (digits < -1 || digits > 99)
        invalidCall();
    return Variant(format(ScriptFormat::shownNumber(a[0]), digits, triState(a, 2), triState(a, 3), triState(a, 4)));
}

// Currency has no kind of its own here: its range and its four decimals, in a Double.
Variant currencyValue(const Variant& v)
{
    const double x = real(v);
    constexpr double limit = 922337203685477.5807;
    if (!(std::fabs(x) <= limit))
        throw RaisedError::vb(VbError::Overflow);
    return Variant(std::nearbyint(x * 10000.0) / 10000.0);
}

// Byte has no kind of its own here: its range, in an Integer.
Variant byteValue(const Variant& v)
{
    const Variant i = convert(v, VarType::Integer);
    if (i.toInteger() < 0 || i.toInteger() > 255)
        throw RaisedError::vb(VbError::Overflow);
    return i;
}

qint32 colourPart(const Variant& v)
{
    const qint32 n = ScriptFunctionSets::longArg(v);
    if (n < 0)
        invalidCall();
    return std::min(n, qint32(255));
}

// VB's generator: a 24-bit linear congruence; a negative argument seeds it from its bits.
Variant nextRandom(const ScriptArgs& a, quint32& seed)
{
    const float x = a.given(0) ? convert(a[0], VarType::Single).toSingle() : 1.0f;
    if (x < 0) {
        const quint32 bits = std::bit_cast<quint32>(x);
        seed = (bits + (bits >> 24)) & 0xFFFFFFu;
    }
    if (x != 0)
        seed = (seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return Variant(float(seed) / 16777216.0f);
}

} // namespace

void ScriptFunctionSets::add(ScriptBuiltins::Table& t, const char* name, int minArgs, int maxArgs,
                             ScriptBuiltin::Function f)
{
    const QString n = QString::fromLatin1(name);
    t.insert(n.toLower(), ScriptBuiltin{n, minArgs, maxArgs, f});
}

void ScriptFunctionSets::invalidCall()
{
    throw RaisedError::vb(VbError::InvalidProcedureCall);
}

qint32 ScriptFunctionSets::longArg(const Variant& v)
{
    if (v.isNull())
        throw RaisedError::vb(VbError::InvalidUseOfNull);
    return v.toLong();
}

QString ScriptFunctionSets::textArg(const Variant& v)
{
    if (v.isNull())
        throw RaisedError::vb(VbError::InvalidUseOfNull);
    return v.toString();
}

QString ScriptArgs::takeText(qsizetype i) const
{
    QString text = ScriptFunctionSets::textArg(m_data[i]);
    if (m_owned)
        m_owned[i] = Variant();
    return text;
}

bool ScriptFunctionSets::boolArg(const Variant& v)
{
    if (v.isNull())
        throw RaisedError::vb(VbError::InvalidUseOfNull);
    return v.toBool();
}

Qt::CaseSensitivity ScriptFunctionSets::compareMode(const ScriptArgs& a, int index)
{
    if (!a.given(index))
        return Qt::CaseSensitive;
    const qint32 mode = longArg(a[index]);
    if (mode != 0 && mode != 1)
        invalidCall();
    return mode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

bool ScriptFunctionSets::anyNull(const ScriptArgs& args)
{
    for (const Variant& v : args)
        if (v.isNull())
            return true;
    return false;
}

void ScriptFunctionSets::checkLength(qint64 length, const ScriptCallContext& context)
{
    if (length > context.limits.maxStringLength)
        throw ScriptErrors::runtime(VbError::OutOfStringSpace);
}

void ScriptFunctionSets::addConversionAndMath(ScriptBuiltins::Table& t)
{
    using A = const ScriptArgs&;
    using C = const ScriptCallContext&;
    add(t, "CBool", 1, 1, [](A a, C) { return convert(a[0], VarType::Boolean); });
    add(t, "CDate", 1, 1, [](A a, C) { return convert(a[0], VarType::Date); });
    add(t, "CDbl", 1, 1, [](A a, C) { return convert(a[0], VarType::Double); });
    add(t, "CInt", 1, 1, [](A a, C) { return convert(a[0], VarType::Integer); });
    add(t, "CLng", 1, 1, [](A a, C) { return convert(a[0], VarType::Long); });
    add(t, "CSng", 1, 1, [](A a, C) { return convert(a[0], VarType::Single); });
    add(t, "CStr", 1, 1, [](A a, C) { return convert(a[0], VarType::String); });
    add(t, "CByte", 1, 1, [](A a, C) { return byteValue(a[0]); });
    add(t, "CCur", 1, 1, [](A a, C) { return currencyValue(a[0]); });

    add(t, "Abs", 1, 1, [](A a, C) {
        const Variant& v = a[0];
        switch (v.type()) {
        case VarType::Null: return v;
        case VarType::Empty: return Variant(qint16(0));
        case VarType::Boolean:
        case VarType::Integer: {
            const qint16 i = v.toInteger();
            return i == -32768 ? Variant(qint32(32768)) : Variant(static_cast<qint16>(std::abs(i)));
        }
        case VarType::Long:
            if (v.toLong() == std::numeric_limits<qint32>::min())
                return Variant(2147483648.0);
            return Variant(qint32(std::abs(v.toLong())));
        case VarType::Single: return Variant(std::fabs(v.toSingle()));
        default: return Variant(std::fabs(v.toDouble()));
        }
    });
    add(t, "Atn", 1, 1, [](A a, C) { return Variant(std::atan(real(a[0]))); });
    add(t, "Cos", 1, 1, [](A a, C) { return Variant(std::cos(real(a[0]))); });
    add(t, "Sin", 1, 1, [](A a, C) { return Variant(std::sin(real(a[0]))); });
    add(t, "Tan", 1, 1, [](A a, C) { return finiteResult(std::tan(real(a[0]))); });
    add(t, "Exp", 1, 1, [](A a, C) { return finiteResult(std::exp(real(a[0]))); });
    add(t, "Log", 1, 1, [](A a, C) {
        const double x = real(a[0]);
        if (x <= 0)
            invalidCall();
        return Variant(std::log(x));
    });
    add(t, "Sqr", 1, 1, [](A a, C) {
        const double x = real(a[0]);
        if (x < 0)
            invalidCall();
        return Variant(std::sqrt(x));
    });
    add(t, "Sgn", 1, 1, [](A a, C) {
        const double x = real(a[0]);
        return Variant(qint16(x > 0 ? 1 : (x < 0 ? -1 : 0)));
    });
    add(t, "Fix", 1, 1, [](A a, C) { return wholePart(a[0], [](double x) { return std::trunc(x); }); });
    add(t, "Int", 1, 1, [](A a, C) { return wholePart(a[0], [](double x) { return std::floor(x); }); });
    add(t, "Round", 1, 2, [](A a, C) { return roundTo(a[0], a.given(1) ? a[1] : Variant(qint16(0))); });

    add(t, "IsNumeric", 1, 1, [](A a, C) {
        const Variant& v = a[0];
        if (v.isString())
            return Variant(isNumericText(v.toString()));
        return Variant(v.isEmpty() || (v.isNumeric() && v.type() != VarType::Date));
    });
    add(t, "IsNull", 1, 1, [](A a, C) { return Variant(a[0].isNull()); });
    add(t, "IsEmpty", 1, 1, [](A a, C) { return Variant(a[0].isEmpty()); });
    add(t, "IsObject", 1, 1, [](A a, C) { return Variant(a[0].isObject()); });
    add(t, "IsArray", 1, 1, [](A a, C) { return Variant(a[0].isArray()); });
    add(t, "VarType", 1, 1, [](A a, C) { return Variant(static_cast<qint16>(a[0].type())); });
    add(t, "TypeName", 1, 1, [](A a, C) { return Variant(typeName(a[0])); });

    add(t, "FormatNumber", 1, 5, [](A a, C) { return formatted(a, &ScriptFormat::formatNumber); });
    add(t, "FormatCurrency", 1, 5, [](A a, C) { return formatted(a, &ScriptFormat::formatCurrency); });
    add(t, "FormatPercent", 1, 5, [](A a, C) { return formatted(a, &ScriptFormat::formatPercent); });

    add(t, "RGB", 3, 3, [](A a, C) {
        return Variant(qint32(colourPart(a[0]) + colourPart(a[1]) * 0x100 + colourPart(a[2]) * 0x10000));
    });
    add(t, "Rnd", 0, 1, [](A a, C c) { return nextRandom(a, c.randomSeed); });

    add(t, "GetLocale", 0, 0, [](A, C) { return Variant(RegionalSettings::current().localeId); });
    add(t, "ScriptEngine", 0, 0, [](A, C) { return Variant(QStringLiteral("VBScript")); });
    add(t, "ScriptEngineMajorVersion", 0, 0, [](A, C) { return Variant(qint32(5)); });
    add(t, "ScriptEngineMinorVersion", 0, 0, [](A, C) { return Variant(qint32(8)); });
    add(t, "ScriptEngineBuildVersion", 0, 0, [](A, C) { return Variant(qint32(16384)); });

    // Reaching outside the engine is refused whatever the arguments.
    for (const char* name : {"CreateObject", "GetObject", "Eval", "Execute", "ExecuteGlobal", "GetRef",
                             "LoadPicture", "SetLocale", "InputBox", "MsgBox"})
        add(t, name, 0, 255, refused);
}

const ScriptBuiltins::Table& ScriptBuiltins::table()
{
    static const Table t = [] {
        Table table;
        ScriptFunctionSets::addConversionAndMath(table);
        ScriptFunctionSets::addText(table);
        ScriptFunctionSets::addDate(table);
        ScriptFunctionSets::addArrays(table);
        return table;
    }();
    return t;
}

const ScriptBuiltin* ScriptBuiltins::find(const QString& foldedName)
{
    const Table& t = table();
    const auto it = t.constFind(foldedName);
    return it == t.cend() ? nullptr : &*it;
}

QStringList ScriptBuiltins::names()
{
    QStringList out;
    for (const ScriptBuiltin& b : table())
        out << b.name;
    out.sort(Qt::CaseInsensitive);
    return out;
}
