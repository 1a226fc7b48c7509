#include "Variant.h"

#include "DateText.h"
#include "DecimalNumber.h"
#include "Dispatch.h"
#include "OleDate.h"
#include "RaisedError.h"
#include "RegionalSettings.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>

namespace {

[[noreturn]] void mismatch()
{
    throw RaisedError::vb(VbError::TypeMismatch);
}

[[noreturn]] void overflow()
{
    throw RaisedError::vb(VbError::Overflow);
}

// A whole number as Int; beyond its range is overflow.
template <class Int>
Int inRange(double whole)
{
    if (whole < static_cast<double>(std::numeric_limits<Int>::min()) ||
        whole > static_cast<double>(std::numeric_limits<Int>::max()))
        overflow();
    return static_cast<Int>(whole);
}

template <class Int>
Int roundedTo(double value)
{
    if (!std::isfinite(value))
        overflow();
    return inRange<Int>(std::nearbyint(value)); // the default rounding mode: half to even
}

// A text compared with a form of fixed length, without building a second text.
template <size_t N>
bool isForm(const QString& text, const char16_t (&form)[N])
{
    return text.size() == qsizetype(N - 1) && std::memcmp(text.constData(), form, (N - 1) * sizeof(char16_t)) == 0;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A money amount as the currency forms write it: the locale's currency symbol before or after
// the number, the sign before or after it, or parentheses around a negative amount, with
// blanks between them ("$1.50", "1,50 \u20AC", "(1.00)", "1-"). Answers the number's own
// text; a sign taken from around it goes into number. A text of no such form is answered whole.
QString withoutCurrencyForm(const QString& text, const RegionalSettings& rs, std::string& number)
{
    const QString& symbol = rs.currencySymbol;
    qsizetype begin = 0, end = text.size();
    bool signed_ = false, negative = false, currency = false, parens = false;
    const auto isSign = [](QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); };
    const auto symbolAt = [&](qsizetype from, qsizetype to) {
        return !currency && !symbol.isEmpty() && QStringView(text).mid(from, to - from).startsWith(symbol);
    };
    const auto symbolBefore = [&](qsizetype from, qsizetype to) {
        return !currency && !symbol.isEmpty() && QStringView(text).mid(from, to - from).endsWith(symbol);
    };
    for (;;) {
        if (begin < end && isBlank(text[begin]) && (signed_ || currency)) {
            ++begin;
        } else if (begin < end && !signed_ && isSign(text[begin])) {
            signed_ = true;
            negative = text[begin++] == QLatin1Char('-');
        } else if (begin < end && !signed_ && text[begin] == QLatin1Char('(')) {
            parens = signed_ = negative = true;
            ++begin;
        } else if (symbolAt(begin, end)) {
            currency = true;
            begin += symbol.size();
        } else {
            break;
        }
    }
    bool closed = false;
    for (;;) {
        if (end > begin && isBlank(text[end - 1]) && (signed_ || currency)) {
            --end;
        } else if (end > begin && parens && !closed && text[end - 1] == QLatin1Char(')')) {
            closed = true;
            --end;
        } else if (end > begin && !signed_ && isSign(text[end - 1])) {
            signed_ = true;
            negative = text[--end] == QLatin1Char('-');
        } else if (symbolBefore(begin, end)) {
            currency = true;
            end -= symbol.size();
        } else {
            break;
        }
    }
    if (parens && !closed)
        mismatch();
    if (signed_)
        number.push_back(negative ? '-' : '+');
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

// A number text under the regional settings, as the platform's change type reads it:
// sign, digits with thousands separators, the decimal separator, an exponent, or &H/&O;
// and the currency forms above.
double parseNumber(const QString& text)
{
    if (const auto whole = wholeNumber(text))
        return *whole;
    const RegionalSettings& rs = RegionalSettings::current();
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    const QString trimmed = text.mid(begin, end - begin);
    if (trimmed.isEmpty())
        mismatch();
    if (trimmed.size() > 2 && trimmed[0] == QLatin1Char('&')) {
        const QChar kind = trimmed[1].toUpper();
        const int radix = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (radix == 0)
            mismatch();
        bool ok = false;
        const quint64 v = trimmed.mid(2).toULongLong(&ok, radix);
        if (!ok)
            mismatch();
        if (v > 0xFFFFFFFFull)
            overflow();
        return v <= 0x7FFFFFFFull ? double(v) : double(static_cast<qint32>(static_cast<quint32>(v)));
    }
    // The sign, wherever the text has it, is taken with the currency form.
    std::string number;
    const QString s = withoutCurrencyForm(trimmed, rs, number);
    qsizetype i = 0;
    int digits = 0;
    while (i < s.size()) {
        if (s[i].isDigit() && s[i].unicode() < 128) {
            number.push_back(char(s[i++].unicode()));
            ++digits;
        } else if (!rs.thousandsSeparator.isEmpty() && digits > 0 &&
                   QStringView(s).mid(i).startsWith(rs.thousandsSeparator)) {
            i += rs.thousandsSeparator.size();
        } else {
            break;
        }
    }
    if (i < s.size() && QStringView(s).mid(i).startsWith(rs.decimalSeparator)) {
        i += rs.decimalSeparator.size();
        number.push_back('.');
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            number.push_back(char(s[i++].unicode()));
            ++digits;
        }
    }
    if (digits == 0)
        mismatch();
    if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        number.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            number.push_back(char(s[i++].unicode()));
        int expDigits = 0;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            number.push_back(char(s[i++].unicode()));
            ++expDigits;
        }
        if (expDigits == 0)
            mismatch();
    }
    if (i != s.size())
        mismatch();
    const double v = decimalNumber(number);
    if (std::isinf(v))
        overflow();
    return v;
}

// %G with the given significant digits, the exponent as VB writes it (E+15, E-05).
QString numberText(double value, int precision)
{
    if (value == 0.0)
        return QStringLiteral("0");
    // A whole number of fewer digits than the precision prints as its digits alone, the
    // common case of positions and sizes; asprintf would cost a formatting pass.
    if (std::abs(value) < 1e6 && value == std::trunc(value))
        return QString::number(static_cast<qint32>(value));
    QString s = QString::asprintf("%.*G", precision, value);
    const QString& sep = RegionalSettings::current().decimalSeparator;
    if (sep != QLatin1String("."))
        s.replace(QLatin1Char('.'), sep);
    return s;
}

} // namespace

Variant::Variant(const char* value) : m_type(VarType::String), m_string(QString::fromUtf8(value)) {}
Variant::Variant(QList<Variant> items)
    : m_type(VarType::Array), m_reference(std::make_shared<const QList<Variant>>(std::move(items)))
{
}

// Through a copy: the other may live inside this one's array (v = v.toArray()[0]), which
// the old payload's release would free.
Variant& Variant::assignResource(const Variant& other)
{
    if (this != &other)
        *this = Variant(other);
    return *this;
}

Variant& Variant::assignResource(Variant&& other) noexcept
{
    if (this != &other) {
        Variant taken(std::move(other));
        destroyPayload();
        m_type = taken.m_type;
        movePayload(std::move(taken));
    }
    return *this;
}

void Variant::destroyPayload() noexcept
{
    if (holdsText())
        m_string.~QString();
    else if (holdsReference())
        m_reference.~shared_ptr();
}


Variant Variant::null()
{
    Variant v;
    v.m_type = VarType::Null;
    return v;
}

Variant Variant::nothing()
{
    return Variant(std::shared_ptr<Dispatch>());
}

Variant Variant::fromDate(double oleDate)
{
    Variant v;
    v.m_type = VarType::Date;
    v.m_double = oleDate;
    return v;
}

Variant Variant::fromDateTime(const QDateTime& local)
{
    return fromDate(OleDate::fromDateTime(local));
}

bool Variant::isNumeric() const
{
    switch (m_type) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
    case VarType::Boolean:
        return true;
    default:
        return false;
    }
}

double Variant::numericValue() const
{
    switch (m_type) {
    case VarType::Integer: return m_integer;
    case VarType::Long: return m_long;
    case VarType::Single: return m_single;
    case VarType::Double:
    case VarType::Date: return m_double;
    case VarType::Boolean: return m_bool ? -1.0 : 0.0;
    default: return 0.0;
    }
}

bool Variant::convertedBool() const
{
    switch (m_type) {
    case VarType::Empty: return false;
    case VarType::Null: throw RaisedError::vb(VbError::InvalidUseOfNull);
    case VarType::Boolean: return m_bool;
    case VarType::String: {
        // The saved forms, without a trimmed copy.
        if (isForm(m_string, u"True"))
            return true;
        if (isForm(m_string, u"False"))
            return false;
        const QString t = m_string.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        return parseNumber(m_string) != 0.0;
    }
    case VarType::Object:
    case VarType::Array: mismatch();
    default: return numericValue() != 0.0;
    }
}

// A whole-number text, as every integer property is saved, takes parseNumber's short way.
qint16 Variant::toInteger() const
{
    return roundedTo<qint16>(toDouble());
}

qint32 Variant::toLong() const
{
    return roundedTo<qint32>(toDouble());
}

float Variant::convertedSingle() const
{
    const double d = toDouble();
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX)
        overflow();
    return static_cast<float>(d);
}

double Variant::convertedDouble() const
{
    switch (m_type) {
    case VarType::Empty: return 0.0;
    case VarType::Null: throw RaisedError::vb(VbError::InvalidUseOfNull);
    case VarType::String: return parseNumber(m_string);
    case VarType::Object:
    case VarType::Array: mismatch();
    default: return numericValue();
    }
}

double Variant::toDate() const
{
    switch (m_type) {
    case VarType::Empty: return 0.0;
    case VarType::Null: throw RaisedError::vb(VbError::InvalidUseOfNull);
    case VarType::Date: return m_double;
    case VarType::String: {
        if (const auto d = DateText::parse(m_string, RegionalSettings::current()))
            return *d;
        mismatch();
    }
    case VarType::Object:
    case VarType::Array: mismatch();
    default: {
        const double d = numericValue();
        if (!OleDate::inRange(d))
            overflow();
        return d;
    }
    }
}

QDateTime Variant::toDateTime() const
{
    return OleDate::toDateTime(toDate());
}

QString Variant::toString() const
{
    switch (m_type) {
    case VarType::Empty: return {};
    case VarType::Null: throw RaisedError::vb(VbError::InvalidUseOfNull);
    case VarType::Boolean: return m_bool ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Integer: return QString::number(m_integer);
    case VarType::Long: return QString::number(m_long);
    case VarType::Single: return numberText(m_single, 7);
    case VarType::Double: return numberText(m_double, 15);
    case VarType::Date: return DateText::format(m_double, RegionalSettings::current());
    case VarType::String: return m_string;
    default: mismatch();
    }
}

std::shared_ptr<Dispatch> Variant::toObject() const
{
    if (m_type != VarType::Object)
        mismatch();
    return std::const_pointer_cast<Dispatch>(std::static_pointer_cast<const Dispatch>(m_reference));
}

const QList<Variant>& Variant::toArray() const
{
    if (m_type != VarType::Array)
        mismatch();
    return arrayItems();
}

Variant Variant::changeType(VarType target) const
{
    if (target == m_type || target == VarType::Variant)
        return *this;
    if (m_type == VarType::Null && target != VarType::Null)
        throw RaisedError::vb(VbError::InvalidUseOfNull);
    switch (target) {
    case VarType::Empty: return Variant();
    case VarType::Null: return null();
    case VarType::Integer: return Variant(toInteger());
    case VarType::Long: return Variant(toLong());
    case VarType::Single: return Variant(toSingle());
    case VarType::Double: return Variant(toDouble());
    case VarType::Date: return fromDate(toDate());
    case VarType::String: return Variant(toString());
    case VarType::Boolean: return Variant(toBool());
    case VarType::Object: return Variant(toObject());
    case VarType::Array: return Variant(toArray());
    default: mismatch();
    }
}

bool Variant::identical(const Variant& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null: return true;
    case VarType::String: return m_string == other.m_string;
    case VarType::Object: return m_reference == other.m_reference;
    case VarType::Array: {
        if (arrayItems().size() != other.arrayItems().size())
            return false;
        for (qsizetype i = 0; i < arrayItems().size(); ++i)
            if (!arrayItems()[i].identical(other.arrayItems()[i]))
                return false;
        return true;
    }
    case VarType::Single: return m_single == other.m_single;
    default: return numericValue() == other.numericValue();
    }
}

QString Variant::debugText() const
{
    switch (m_type) {
    case VarType::Empty: return QStringLiteral("Empty");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Integer: return QStringLiteral("Integer(%1)").arg(m_integer);
    case VarType::Long: return QStringLiteral("Long(%1)").arg(m_long);
    case VarType::Single: return QStringLiteral("Single(%1)").arg(double(m_single), 0, 'g', 9);
    case VarType::Double: return QStringLiteral("Double(%1)").arg(m_double, 0, 'g', 17);
    case VarType::Date:
        return QStringLiteral("Date(%1)").arg(OleDate::inRange(m_double)
                                                  ? OleDate::toDate(m_double).toString(Qt::ISODate) + QLatin1Char('T') +
                                                        OleDate::toTime(m_double).toString(Qt::ISODate)
                                                  : QString::number(m_double));
    case VarType::String: return QStringLiteral("String(\"%1\")").arg(m_string);
    case VarType::Boolean: return m_bool ? QStringLiteral("Boolean(True)") : QStringLiteral("Boolean(False)");
    case VarType::Object:
        return m_reference ? QStringLiteral("Object(%1)").arg(toObject()->typeName()) : QStringLiteral("Nothing");
    case VarType::Array: {
        QStringList items;
        for (const Variant& v : arrayItems())
            items << v.debugText();
        return QStringLiteral("Array(%1)").arg(items.join(QStringLiteral(", ")));
    }
    default: return QStringLiteral("?");
    }
}

void PrintTo(const Variant& value, std::ostream* os)
{
    *os << value.debugText().toStdString();
}
