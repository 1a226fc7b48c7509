#include "ScriptOperators.h"

#include "OleDate.h"
#include "RaisedError.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using Op = ScriptNode::Op;

// The numeric kinds of arithmetic, narrowest first.
enum class Kind { Integer, Long, Single, Double, Date };

[[noreturn]] void raise(qint32 number)
{
    throw RaisedError::vb(number);
}

Kind kindOf(const Variant& v)
{
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer: return Kind::Integer;
    case VarType::Long: return Kind::Long;
    case VarType::Single: return Kind::Single;
    case VarType::Double:
    case VarType::String: return Kind::Double;
    case VarType::Date: return Kind::Date;
    default: raise(VbError::TypeMismatch);
    }
}

// Long with Single cannot stay Single without losing digits.
Kind widest(Kind a, Kind b)
{
    if ((a == Kind::Long && b == Kind::Single) || (a == Kind::Single && b == Kind::Long))
        return Kind::Double;
    return std::max(a, b);
}

Variant fromInteger(qint64 r)
{
    if (r >= std::numeric_limits<qint16>::min() && r <= std::numeric_limits<qint16>::max())
        return Variant(static_cast<qint16>(r));
    if (r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max())
        return Variant(static_cast<qint32>(r));
    return Variant(static_cast<double>(r));
}

Variant fromLong(qint64 r)
{
    if (r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max())
        return Variant(static_cast<qint32>(r));
    return Variant(static_cast<double>(r));
}

Variant fromDouble(double r)
{
    if (!std::isfinite(r))
        raise(VbError::Overflow);
    return Variant(r);
}

Variant fromSingle(double r)
{
    if (std::isfinite(r) && std::fabs(r) <= std::numeric_limits<float>::max())
        return Variant(static_cast<float>(r));
    return fromDouble(r);
}

Variant fromDate(double r)
{
    if (!OleDate::inRange(r))
        raise(VbError::Overflow);
    return Variant::fromDate(r);
}

// Integer and Long operands are exact in a double and in qint64 alike.
template <class IntOp, class RealOp>
Variant arithmetic(const Variant& a, const Variant& b, Kind kind, IntOp intOp, RealOp realOp)
{
    switch (kind) {
    case Kind::Integer: return fromInteger(intOp(qint64(a.toInteger()), qint64(b.toInteger())));
    case Kind::Long: return fromLong(intOp(qint64(a.toLong()), qint64(b.toLong())));
    case Kind::Single: return fromSingle(realOp(double(a.toSingle()), double(b.toSingle())));
    case Kind::Double: return fromDouble(realOp(a.toDouble(), b.toDouble()));
    case Kind::Date: return fromDate(realOp(a.toDouble(), b.toDouble()));
    }
    return Variant();
}

bool isText(const Variant& v)
{
    return v.isString();
}

// The integer operands of \ and Mod: Integer kinds stay 16-bit, the rest round to Long.
bool isShort(const Variant& v)
{
    return v.type() == VarType::Empty || v.type() == VarType::Boolean || v.type() == VarType::Integer;
}

struct Logic {
    bool null = false;
    qint32 bits = 0;
    enum Size { Boolean, Integer, Long } size = Integer;
};

Logic logicOf(const Variant& v)
{
    Logic l;
    switch (v.type()) {
    case VarType::Null: l.null = true; break;
    case VarType::Empty: break;
    case VarType::Boolean:
        l.size = Logic::Boolean;
        l.bits = v.toBool() ? -1 : 0;
        break;
    case VarType::Integer: l.bits = v.toInteger(); break;
    case VarType::String: {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            l.size = Logic::Boolean;
            l.bits = v.toBool() ? -1 : 0;
            break;
        }
        l.size = Logic::Long;
        l.bits = v.toLong();
        break;
    }
    case VarType::Object:
    case VarType::Array: raise(VbError::TypeMismatch);
    default:
        l.size = Logic::Long;
        l.bits = v.toLong();
        break;
    }
    return l;
}

Variant logicResult(qint32 bits, Logic::Size size)
{
    switch (size) {
    case Logic::Boolean: return Variant(bits != 0);
    case Logic::Integer: return Variant(static_cast<qint16>(bits));
    case Logic::Long: return Variant(bits);
    }
    return Variant();
}

int order(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool holds(Op op, int c)
{
    switch (op) {
    case Op::Equal: return c == 0;
    case Op::NotEqual: return c != 0;
    case Op::Less: return c < 0;
    case Op::Greater: return c > 0;
    case Op::LessEqual: return c <= 0;
    case Op::GreaterEqual: return c >= 0;
    default: return false;
    }
}

} // namespace

Variant ScriptOperators::power(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    const double x = a.toDouble(), y = b.toDouble();
    if ((x < 0 && y != std::trunc(y)) || (x == 0 && y < 0))
        raise(VbError::InvalidProcedureCall);
    return fromDouble(std::pow(x, y));
}

Variant ScriptOperators::negate(const Variant& a)
{
    switch (a.type()) {
    case VarType::Null: return a;
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer: return fromInteger(-qint64(a.toInteger()));
    case VarType::Long: return fromLong(-qint64(a.toLong()));
    case VarType::Single: return Variant(-a.toSingle());
    case VarType::Date: return fromDate(-a.toDouble());
    case VarType::Double:
    case VarType::String: return Variant(-a.toDouble());
    default: raise(VbError::TypeMismatch);
    }
}

Variant ScriptOperators::add(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    if (isText(a) && (isText(b) || b.isEmpty()))
        return Variant(a.toString() + b.toString());
    if (a.isEmpty() && isText(b))
        return b;
    return arithmetic(a, b, widest(kindOf(a), kindOf(b)), std::plus<qint64>(), std::plus<double>());
}

Variant ScriptOperators::subtract(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    Kind kind = widest(kindOf(a), kindOf(b));
    if (a.type() == VarType::Date && b.type() == VarType::Date)
        kind = Kind::Double; // the days between two dates
    return arithmetic(a, b, kind, std::minus<qint64>(), std::minus<double>());
}

Variant ScriptOperators::multiply(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    Kind kind = widest(kindOf(a), kindOf(b));
    if (kind == Kind::Date)
        kind = Kind::Double;
    return arithmetic(a, b, kind, std::multiplies<qint64>(), std::multiplies<double>());
}

Variant ScriptOperators::divide(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    const double x = a.toDouble(), y = b.toDouble();
    if (y == 0.0)
        raise(x == 0.0 ? VbError::Overflow : VbError::DivisionByZero);
    return fromDouble(x / y);
}

Variant ScriptOperators::intDivide(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    const bool shortResult = isShort(a) && isShort(b);
    const qint64 x = a.toLong(), y = b.toLong();
    if (y == 0)
        raise(VbError::DivisionByZero);
    const qint64 r = x / y;
    if (shortResult)
        return fromInteger(r);
    if (r > std::numeric_limits<qint32>::max())
        raise(VbError::Overflow);
    return Variant(static_cast<qint32>(r));
}

Variant ScriptOperators::mod(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    const bool shortResult = isShort(a) && isShort(b);
    const qint64 x = a.toLong(), y = b.toLong();
    if (y == 0)
        raise(VbError::DivisionByZero);
    const qint64 r = x % y;
    return shortResult ? Variant(static_cast<qint16>(r)) : Variant(static_cast<qint32>(r));
}

Variant ScriptOperators::concat(const Variant& a, const Variant& b)
{
    if (a.isNull() && b.isNull())
        return a;
    const QString left = a.isNull() ? QString() : a.toString();
    const QString right = b.isNull() ? QString() : b.toString();
    if (left.isEmpty() || right.isEmpty())
        return Variant(left + right);
    // One allocation of the final size: appending to a shared copy of left would grow it.
    QString joined(left.size() + right.size(), Qt::Uninitialized);
    std::copy(right.cbegin(), right.cend(), std::copy(left.cbegin(), left.cend(), joined.begin()));
    return Variant(joined);
}

Variant ScriptOperators::compare(Op op, const Variant& a, const Variant& b, bool aLiteral, bool bLiteral)
{
    if (a.isNull() || b.isNull())
        return Variant::null();
    if (a.isObject() || a.isArray() || b.isObject() || b.isArray())
        raise(VbError::TypeMismatch);
    const bool aText = a.isString() || (a.isEmpty() && b.isString());
    const bool bText = b.isString() || (b.isEmpty() && a.isString());
    int c = 0;
    if (aText && bText) {
        c = a.toString().compare(b.toString(), Qt::CaseSensitive);
    } else if (!aText && !bText) {
        c = order(a.toDouble(), b.toDouble());
    } else {
        const bool numberIsLiteral = aText ? bLiteral : aLiteral;
        const bool textIsLiteral = aText ? aLiteral : bLiteral;
        if (numberIsLiteral)
            c = order(a.toDouble(), b.toDouble());
        else if (textIsLiteral)
            c = a.toString().compare(b.toString(), Qt::CaseSensitive);
        else
            c = aText ? 1 : -1;
    }
    return Variant(holds(op, c));
}

Variant ScriptOperators::is(const Variant& a, const Variant& b)
{
    if (!a.isObject() || !b.isObject())
        raise(VbError::ObjectRequired);
    return Variant(a.toObject() == b.toObject());
}

Variant ScriptOperators::logicalNot(const Variant& a)
{
    const Logic l = logicOf(a);
    if (l.null)
        return Variant::null();
    return logicResult(~l.bits, l.size);
}

Variant ScriptOperators::logical(Op op, const Variant& a, const Variant& b)
{
    const Logic x = logicOf(a), y = logicOf(b);
    if (x.null && y.null)
        return Variant::null();
    if (x.null || y.null) {
        // Null is an unknown value: the answer is known only where the other side decides it.
        const Logic& known = x.null ? y : x;
        const bool nullFirst = x.null;
        switch (op) {
        case Op::And:
            return known.bits == 0 ? logicResult(0, known.size) : Variant::null();
        case Op::Or:
            return known.bits == -1 ? logicResult(-1, known.size) : Variant::null();
        case Op::Imp:
            // Null Imp b is known when b is all ones; a Imp Null when a is zero.
            if (nullFirst ? known.bits == -1 : known.bits == 0)
                return logicResult(-1, known.size);
            return Variant::null();
        default: return Variant::null();
        }
    }
    const Logic::Size size = std::max(x.size, y.size);
    switch (op) {
    case Op::And: return logicResult(x.bits & y.bits, size);
    case Op::Or: return logicResult(x.bits | y.bits, size);
    case Op::Xor: return logicResult(x.bits ^ y.bits, size);
    case Op::Eqv: return logicResult(~(x.bits ^ y.bits), size);
    case Op::Imp: return logicResult(~x.bits | y.bits, size);
    default: raise(VbError::InvalidProcedureCall);
    }
}

namespace {

// Integers, Longs and Doubles, the kinds of most values and literals: compared as numbers,
// and with a Double among them added, subtracted and multiplied as Doubles, as the general
// paths do, without their widening. Nothing when another path decides.
std::optional<Variant> plainNumbers(Op op, const Variant& a, const Variant& b)
{
    double x = 0, y = 0;
    if (!a.wholeOrDouble(x) || !b.wholeOrDouble(y))
        return std::nullopt;
    const bool real = a.type() == VarType::Double || b.type() == VarType::Double;
    switch (op) {
    case Op::Add: return real ? std::optional(fromDouble(x + y)) : std::nullopt;
    case Op::Subtract: return real ? std::optional(fromDouble(x - y)) : std::nullopt;
    case Op::Multiply: return real ? std::optional(fromDouble(x * y)) : std::nullopt;
    case Op::Equal:
    case Op::NotEqual:
    case Op::Less:
    case Op::Greater:
    case Op::LessEqual:
    case Op::GreaterEqual: return Variant(holds(op, order(x, y)));
    default: return std::nullopt;
    }
}

} // namespace

Variant ScriptOperators::binary(Op op, const Variant& a, const Variant& b, bool aLiteral, bool bLiteral)
{
    if (std::optional<Variant> r = plainNumbers(op, a, b))
        return std::move(*r);
    switch (op) {
    case Op::Power: return power(a, b);
    case Op::Multiply: return multiply(a, b);
    case Op::Divide: return divide(a, b);
    case Op::IntDivide: return intDivide(a, b);
    case Op::Mod: return mod(a, b);
    case Op::Add: return add(a, b);
    case Op::Subtract: return subtract(a, b);
    case Op::Concat: return concat(a, b);
    case Op::Equal:
    case Op::NotEqual:
    case Op::Less:
    case Op::Greater:
    case Op::LessEqual:
    case Op::GreaterEqual: return compare(op, a, b, aLiteral, bLiteral);
    case Op::Is: return is(a, b);
    case Op::And:
    case Op::Or:
    case Op::Xor:
    case Op::Eqv:
    case Op::Imp: return logical(op, a, b);
    default: raise(VbError::InvalidProcedureCall);
    }
}
