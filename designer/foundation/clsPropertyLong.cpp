#include "clsPropertyLong.h"

Variant clsPropertyLong::convert(const Variant& value) const
{
    return Variant(value.toLong());
}
