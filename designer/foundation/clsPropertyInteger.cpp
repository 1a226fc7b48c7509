#include "clsPropertyInteger.h"

Variant clsPropertyInteger::convert(const Variant& value) const
{
    return Variant(value.toInteger());
}
