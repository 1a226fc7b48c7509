#pragma once

#include "PropertyBase.h"

// A property that holds any value as it is given.
class clsPropertyVariant : public PropertyBase {
public:
    clsPropertyVariant() : PropertyBase(VarType::Variant, Variant()) {}

protected:
    Variant convert(const Variant& value) const override;
    QString className() const override { return QStringLiteral("clsPropertyVariant"); }
    bool mayDispatch() const override { return typeid(*this) != typeid(clsPropertyVariant); }
};
