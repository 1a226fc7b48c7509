#include "KeyValuePairs.h"

#include "RaisedError.h"
#include "clsKeyValueList.h"

std::shared_ptr<clsKeyValueList> pairsToList(const Variant& value)
{
    if (value.isNothing())
        return nullptr;
    auto list = std::make_shared<clsKeyValueList>();
    for (const Variant& pair : value.toArray()) {
        const VariantList& p = pair.toArray();
        // A conversion of the call's argument: 13 without a source, as every other one.
        if (p.size() != 2)
            throw RaisedError::vb(VbError::TypeMismatch);
        list->add(p[0].toString(), p[1].toString());
    }
    return list;
}
