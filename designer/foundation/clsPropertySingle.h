#pragma once

#include "PropertyBase.h"

// A single-precision property. Texts are read as their leading number ("abc" is 0,
// "7 5x" is 75, the decimal point is always "."); numbers convert directly, so no
// regional decimal comma can cut off their fraction.
class clsPropertySingle : public PropertyBase {
public:
    clsPropertySingle() : PropertyBase(VarType::Single, Variant(0.0f)) {}

protected:
    Variant convert(const Variant& value) const override;
    QString className() const override { return QStringLiteral("clsPropertySingle"); }
    bool mayDispatch() const override { return typeid(*this) != typeid(clsPropertySingle); }
};
