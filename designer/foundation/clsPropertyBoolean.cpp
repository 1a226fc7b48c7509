#include "clsPropertyBoolean.h"

Variant clsPropertyBoolean::convert(const Variant& value) const
{
    return Variant(value.toBool());
}
