#pragma once

#include "Variant.h"

#include <QString>

// A named value that the host declares for a template: type 5 Numeric, 7 Date, 8 Text
// or 11 Boolean, a size and a value. The value is kept exactly as given; converting it
// to the type is only its check. Value state 0 it has a value, 2 it has none.
class clsDataField {
public:
    clsDataField();

    // False when the trimmed name is empty or the type is not one of the four; a
    // negative size or a value that does not fit leaves size 0 or value state 2.
    bool init(const QString& vsName, qint32 vType, const Variant& vvntValue, qint16 viSize);
    // The name without leading and trailing spaces.
    QString getId() const { return m_id; }
    qint16 getSize() const { return m_size; }
    // A negative size is refused.
    bool setSize(qint16 viValue);
    qint32 getValueState() const { return m_valueState; }
    bool setValueState(qint32 vValue);
    QString getSuppliedName() const { return m_suppliedName; }
    qint32 getType() const { return m_type; }
    // "Numeric", "Date", "Text", "Boolean"; "" for another number.
    QString getTypeAsString() const;
    // Takes the type's default value (0, today, "", False) and value state 2; false and
    // state 2 for an unknown type, whose type and value stay.
    bool setType(qint32 vValue);
    // Whatever the value state.
    Variant getValue() const { return m_value; }
    // Empty, Null or a value that does not convert to the type: false and state 2, the
    // value stays. Otherwise stored unchanged with state 0.
    bool setValue(const Variant& vvntValue);

private:
    bool setId(const QString& vsName);
    bool setSuppliedName(const QString& vsName);

    QString m_id;
    qint16 m_size = 0;
    qint32 m_valueState = 2;
    QString m_suppliedName;
    qint32 m_type = 8;
    Variant m_value;
};
