#include "clsPropertySingle.h"

#include "LeadingNumber.h"
#include "RaisedError.h"

#include <cfloat>
#include <cmath>

namespace {
// Numbers go straight to single precision, so a decimal-comma locale cannot cut 12.5 to 12
// on its way through text. Booleans and dates keep the text reading: "True" reads as 0.
bool isPlainNumber(const Variant& value)
{
    switch (value.type()) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
        return true;
    default:
        return false;
    }
}
} // namespace

Variant clsPropertySingle::convert(const Variant& value) const
{
    if (isPlainNumber(value))
        return Variant(value.toSingle());
    const QString* text = value.text();
    const double number = text ? readLeadingNumber(*text) : readLeadingNumber(value.toString());
    if (std::fabs(number) > FLT_MAX)
        throw RaisedError::vb(VbError::Overflow, QStringLiteral("Designer.clsPropertySingle"));
    return Variant(static_cast<float>(number));
}
