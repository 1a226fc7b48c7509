#pragma once

#include "DataManagerEventSink.h"

#include <QList>

#include <functional>

// The event source of a data manager. Listeners advise and unadvise themselves (they are
// not owned); every event goes to each of them in the order they advised.
class DataManagerEvents {
public:
    void advise(DataManagerEventSink* sink);
    void unadvise(DataManagerEventSink* sink);
    bool isAdvised(const DataManagerEventSink* sink) const { return m_sinks.contains(sink); }

    // Raises one event. A listener's failure is written to the framework log and does
    // not keep the event from the listeners after it.
    template <class... Params, class... Args>
    void raise(void (DataManagerEventSink::*event)(Params...), Args&&... args)
    {
        deliver([&](DataManagerEventSink* sink) { (sink->*event)(args...); });
    }

private:
    void deliver(const std::function<void(DataManagerEventSink*)>& call);

    QList<const DataManagerEventSink*> m_sinks;
};
