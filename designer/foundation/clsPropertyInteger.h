#pragma once

#include "PropertyBase.h"

// A 16-bit integer property: fractions round half to even, out of range is refused.
class clsPropertyInteger : public PropertyBase {
public:
    clsPropertyInteger() : PropertyBase(VarType::Integer, Variant(qint16(0))) {}

protected:
    Variant convert(const Variant& value) const override;
    QString className() const override { return QStringLiteral("clsPropertyInteger"); }
    bool mayDispatch() const override { return typeid(*this) != typeid(clsPropertyInteger); }
};
