#pragma once

#include "PropertyBase.h"

// A boolean property; its value reads false, never an error, while it has none.
class clsPropertyBoolean : public PropertyBase {
public:
    clsPropertyBoolean() : PropertyBase(VarType::Boolean, Variant(false)) {}
    QString getClassIdAsString() override { return QStringLiteral("11"); }

protected:
    Variant convert(const Variant& value) const override;
    QString className() const override { return QStringLiteral("clsPropertyBoolean"); }
    bool mayDispatch() const override { return typeid(*this) != typeid(clsPropertyBoolean); }
    bool raisesWithoutValue() const override { return false; }
};
