#pragma once

#include "PropertyBase.h"

// A text property; its value reads "", never an error, while it has none.
class clsPropertyString : public PropertyBase {
public:
    clsPropertyString() : PropertyBase(VarType::String, Variant(QString())) {}

protected:
    Variant convert(const Variant& value) const override;
    QString className() const override { return QStringLiteral("clsPropertyString"); }
    bool mayDispatch() const override { return typeid(*this) != typeid(clsPropertyString); }
    bool raisesWithoutValue() const override { return false; }
};
