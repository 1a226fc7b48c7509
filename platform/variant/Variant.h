#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class Dispatch;

// The COM variant type codes, as VarType answers them.
enum class VarType : quint16 {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Date = 7,
    String = 8,
    Object = 9,
    Boolean = 11,
    Variant = 12, // as a target: no conversion
    Array = 0x200C // an array of variants
};

// A value under the COM VARIANT rules. Conversions raise RaisedError with the VB runtime
// numbers: 13 type mismatch, 6 overflow, 94 invalid use of Null. Text forms follow
// RegionalSettings::current(). Copies share object references and are otherwise values.
class Variant {
public:
    Variant() noexcept {} // Empty
    Variant(bool value) : m_type(VarType::Boolean) { m_bool = value; }
    Variant(qint16 value) : m_type(VarType::Integer) { m_integer = value; }
    Variant(qint32 value) : m_type(VarType::Long) { m_long = value; }
    Variant(float value) : m_type(VarType::Single) { m_single = value; }
    Variant(double value) : m_type(VarType::Double) { m_double = value; }
    Variant(const QString& value) : m_type(VarType::String), m_string(value) {}
    Variant(QString&& value) noexcept : m_type(VarType::String), m_string(std::move(value)) {}
    Variant(const char* value);
    Variant(std::shared_ptr<Dispatch> object) noexcept // nullptr is Nothing
        : m_type(VarType::Object), m_reference(std::move(object))
    {
    }
    Variant(QList<Variant> items);
    // Kinds without a text or reference copy inline: models copy many small values.
    Variant(const Variant& other) : m_type(other.m_type)
    {
        if (holdsResource())
            copyPayload(other);
        else
            m_double = other.m_double;
    }
    Variant(Variant&& other) noexcept : m_type(other.m_type)
    {
        if (holdsResource())
            movePayload(std::move(other));
        else
            m_double = other.m_double;
    }
    Variant& operator=(const Variant& other)
    {
        if (!holdsResource() && !other.holdsResource()) {
            m_type = other.m_type;
            m_double = other.m_double;
            return *this;
        }
        return assignResource(other);
    }
    Variant& operator=(Variant&& other) noexcept
    {
        if (!holdsResource() && !other.holdsResource()) {
            m_type = other.m_type;
            m_double = other.m_double;
            return *this;
        }
        if (!holdsResource()) { // nothing of this one's to release
            m_type = other.m_type;
            movePayload(std::move(other));
            return *this;
        }
        // Text over text, as a loaded property takes its value: the other is left with an
        // empty text, as after any move.
        if (holdsText() && other.holdsText() && this != &other) {
            m_string.swap(other.m_string);
            other.m_string = QString();
            return *this;
        }
        return assignResource(std::move(other));
    }
    ~Variant()
    {
        if (holdsResource())
            destroyPayload();
    }

    static Variant null();
    static Variant nothing();
    static Variant fromDate(double oleDate);
    static Variant fromDateTime(const QDateTime& local);

    VarType type() const { return m_type; }
    bool isEmpty() const { return m_type == VarType::Empty; }
    bool isNull() const { return m_type == VarType::Null; }
    bool isObject() const { return m_type == VarType::Object; }
    bool isNothing() const { return m_type == VarType::Object && !m_reference; }
    bool isString() const { return m_type == VarType::String; }
    bool isArray() const { return m_type == VarType::Array; }
    // Integer, Long, Single, Double, Date or Boolean: kinds that convert to numbers directly.
    bool isNumeric() const;

    // Conversions by the variant rules (VariantChangeType). A value of the kind asked is
    // answered inline: a save reads every property's value, mostly Booleans and numbers.
    bool toBool() const { return m_type == VarType::Boolean ? m_bool : convertedBool(); }
    qint16 toInteger() const;
    qint32 toLong() const;
    float toSingle() const { return m_type == VarType::Single ? m_single : convertedSingle(); }
    double toDouble() const { return m_type == VarType::Double ? m_double : convertedDouble(); }
    double toDate() const; // OLE date
    QDateTime toDateTime() const; // the local moment, as OleDate::toDateTime
    QString toString() const;
    // The value of an Integer, Long or Double, read without a conversion; false for every
    // other kind.
    bool wholeOrDouble(double& value) const
    {
        switch (m_type) {
        case VarType::Integer: value = m_integer; return true;
        case VarType::Long: value = m_long; return true;
        case VarType::Double: value = m_double; return true;
        default: return false;
        }
    }
    // The held text of a String, without a copy; nullptr for every other kind.
    const QString* text() const { return m_type == VarType::String ? &m_string : nullptr; }
    std::shared_ptr<Dispatch> toObject() const; // 13 unless Object (Nothing is nullptr)
    // The held object without taking a reference: valid while this Variant holds it;
    // nullptr for Nothing and every other kind.
    Dispatch* object() const
    {
        return m_type == VarType::Object ? static_cast<Dispatch*>(const_cast<void*>(m_reference.get())) : nullptr;
    }
    const QList<Variant>& toArray() const; // 13 unless Array
    Variant changeType(VarType target) const;

    // Same kind and same value (objects: same reference); for tests and caches.
    bool identical(const Variant& other) const;

    // A readable form for messages and test output: kind and value, never raises.
    QString debugText() const;

private:
    // A kind holds one member only, so they share their room: models keep a Variant in each
    // of their many properties.
    bool holdsText() const { return m_type == VarType::String; }
    bool holdsReference() const { return m_type == VarType::Object || m_type == VarType::Array; }
    bool holdsResource() const { return holdsText() || holdsReference(); }
    Variant& assignResource(const Variant& other);
    Variant& assignResource(Variant&& other) noexcept;
    void destroyPayload() noexcept;
    void copyPayload(const Variant& other);
    void movePayload(Variant&& other) noexcept;
    const QList<Variant>& arrayItems() const { return *static_cast<const QList<Variant>*>(m_reference.get()); }

    VarType m_type = VarType::Empty;
    union {
        bool m_bool;
        qint16 m_integer;
        qint32 m_long;
        float m_single;
        double m_double = 0.0; // Double and Date
        QString m_string; // String
        // Object: the Dispatch (nullptr is Nothing); Array: the const QList<Variant>.
        std::shared_ptr<const void> m_reference;
    };

    double numericValue() const; // for the numeric kinds only
    bool convertedBool() const;
    float convertedSingle() const;
    double convertedDouble() const;
};

// The kind is already the other's; the payload is raw room. Inline: every copy and move of
// a text or reference passes here.
inline void Variant::copyPayload(const Variant& other)
{
    if (holdsText())
        new (&m_string) QString(other.m_string);
    else if (holdsReference())
        new (&m_reference) std::shared_ptr<const void>(other.m_reference);
    else
        m_double = other.m_double;
}

// As the members' own moves: the other keeps its kind with an empty text or reference.
inline void Variant::movePayload(Variant&& other) noexcept
{
    if (holdsText())
        new (&m_string) QString(std::move(other.m_string));
    else if (holdsReference())
        new (&m_reference) std::shared_ptr<const void>(std::move(other.m_reference));
    else
        m_double = other.m_double;
}

using VariantList = QList<Variant>;

// For GoogleTest messages.
void PrintTo(const Variant& value, std::ostream* os);
