#include "clsPropertyString.h"

Variant clsPropertyString::convert(const Variant& value) const
{
    // A text is taken as it is, sharing its storage.
    if (value.isString())
        return value;
    return Variant(value.toString());
}
