#pragma once

#include "RaisedError.h"

#include <functional>
#include <type_traits>

// The three ways a handler ends, kept in one place so members stay short:
//  - raise again unchanged: let the error pass (no helper needed);
//  - raise again with an own number and source: withOwnError;
//  - clear it and answer a neutral value: orNeutral.
// Each hands the caught error to an optional sink first (the trace log, an error holder).
namespace ErrorHandling {

using Sink = std::function<void(const RaisedError&)>;

// Runs body; any error becomes RaisedError(number, source) with an empty description.
template <class Body>
decltype(auto) withOwnError(qint32 number, const QString& source, Body&& body, const Sink& sink = {})
{
    try {
        return body();
    } catch (...) {
        RaisedError caught = RaisedError::current(source);
        if (sink)
            sink(caught);
        throw RaisedError(number, source);
    }
}

// Runs body; any error is cleared and the neutral value answered.
template <class T, class Body>
T orNeutral(T neutral, Body&& body, const Sink& sink = {})
{
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            return neutral;
        } else {
            return body();
        }
    } catch (...) {
        RaisedError caught = RaisedError::current();
        if (sink)
            sink(caught);
        return neutral;
    }
}

// Runs body and lets its error pass unchanged after the sink has seen it.
template <class Body>
decltype(auto) passing(Body&& body, const Sink& sink)
{
    try {
        return body();
    } catch (...) {
        RaisedError caught = RaisedError::current();
        if (sink)
            sink(caught);
        throw caught;
    }
}

} // namespace ErrorHandling
