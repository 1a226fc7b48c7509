#include "clsPropertySingle.h"

#include "LeadingNumber.h"
#include "RaisedError.h"

#include <cfloat>
#include <cmath>

Variant clsPropertySingle::convert(const Variant& value) const
{
    if (value.isNumeric())
        return Variant(value.toSingle());
    const double number = readLeadingNumber(value.toString());
    if (std::fabs(number) > FLT_MAX)
        throw RaisedError::vb(VbError::Overflow, QStringLiteral("Designer.clsPropertySingle"));
    return Variant(static_cast<float>(number));
}
