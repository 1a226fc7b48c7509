#include "clsPropertyString.h"

Variant clsPropertyString::convert(const Variant& value) const
{
    return Variant(value.toString());
}
