#pragma once

#include "RaisedError.h"

#include <optional>

// The number of the RaisedError that f raises; 0 when it raises none.
template <class F>
qint32 errorOf(F&& f)
{
    try {
        f();
    } catch (const RaisedError& e) {
        return e.number;
    }
    return 0;
}

// The RaisedError that f raises, if any.
template <class F>
std::optional<RaisedError> raised(F&& f)
{
    try {
        f();
    } catch (const RaisedError& e) {
        return e;
    }
    return std::nullopt;
}
