#include "clsPropertyVariant.h"

Variant clsPropertyVariant::convert(const Variant& value) const
{
    return value;
}
