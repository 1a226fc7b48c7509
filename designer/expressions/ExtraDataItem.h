#pragma once

#include "IObject.h"
#include "Variant.h"
#include "clsKeyedCollection.h"

#include <concepts>
#include <memory>

// One entry of an evaluator's extra data: a value ("pageNumber", "rowCount", ...) or a
// model object (the control tree under "Controls").
struct ExtraDataItem {
    ExtraDataItem() = default;
    ExtraDataItem(Variant v) : value(std::move(v)) {}
    ExtraDataItem(qint32 v) : value(v) {}
    template <std::derived_from<IObject> T>
    ExtraDataItem(std::shared_ptr<T> o) : object(std::move(o))
    {
    }

    Variant value;
    std::shared_ptr<IObject> object;
};

using ExtraData = clsKeyedCollection<ExtraDataItem>;
