#pragma once

#include "PropertyBase.h"

// A 32-bit integer property: fractions round half to even, out of range is refused.
class clsPropertyLong : public PropertyBase {
public:
    clsPropertyLong() : PropertyBase(VarType::Long, Variant(qint32(0))) {}

protected:
    Variant convert(const Variant& value) const override;
    QString className() const override { return QStringLiteral("clsPropertyLong"); }
    bool mayDispatch() const override { return typeid(*this) != typeid(clsPropertyLong); }
};
