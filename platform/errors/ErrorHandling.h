#pragma once

#include "RaisedError.h"

#include <QLoggingCategory>

#include <functional>
#include <type_traits>

// The three ways a handler ends, kept in one place so members stay short:
//  - raise again unchanged: let the error pass (no helper needed);
//  - raise again with an own number and source: withOwnError;
//  - clear it and answer a neutral value: orNeutral;
//  - clear it on purpose and go on: ignoring, or cleared inside a catch block.
// Each hands the caught error to an optional sink first (the trace log, an error holder).
// An error cleared on purpose leaves a debug line in its area's category, so a failure
// that is meant to be dropped can still be found in the log.
namespace ErrorHandling {

using Sink = std::function<void(const RaisedError&)>;

// The debug line of an error cleared at where ("clsTemplatePage.getControl").
void noteCleared(const QLoggingCategory& category, const char* where, const RaisedError& error);

// Inside a catch block: the error in flight is cleared on purpose.
inline void cleared(const QLoggingCategory& category, const char* where)
{
    noteCleared(category, where, RaisedError::current());
}

// A sink that notes the error as cleared at where: for orNeutral.
inline Sink clearedSink(const QLoggingCategory& category, const char* where)
{
    return [&category, where](const RaisedError& error) { noteCleared(category, where, error); };
}

// Runs body; any error is cleared and noted.
template <class Body>
void ignoring(const QLoggingCategory& category, const char* where, Body&& body)
{
    try {
        body();
    } catch (...) {
        cleared(category, where);
    }
}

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

// Runs body; any error is cleared and the neutral value answered. Without a sink none is
// made: a reader clears this way on each of thousands of loads.
template <class T, class Body, class OnError = std::nullptr_t>
T orNeutral(T neutral, Body&& body, const OnError& sink = nullptr)
{
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            return neutral;
        } else {
            return body();
        }
    } catch (...) {
        if constexpr (!std::is_null_pointer_v<OnError>) {
            RaisedError caught = RaisedError::current();
            if (sink)
                sink(caught);
        }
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
