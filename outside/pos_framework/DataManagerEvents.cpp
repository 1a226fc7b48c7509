#include "DataManagerEvents.h"

#include "FrameworkLog.h"
#include "PosFramework.h"
#include "RaisedError.h"

void DataManagerEvents::advise(DataManagerEventSink* sink)
{
    if (sink && !m_sinks.contains(sink))
        m_sinks.append(sink);
}

void DataManagerEvents::unadvise(DataManagerEventSink* sink)
{
    m_sinks.removeAll(sink);
}

void DataManagerEvents::deliver(const std::function<void(DataManagerEventSink*)>& call)
{
    // A listener may unadvise itself or another one while it handles the event.
    const QList<const DataManagerEventSink*> sinks = m_sinks;
    for (const DataManagerEventSink* sink : sinks) {
        if (!m_sinks.contains(sink))
            continue;
        try {
            call(const_cast<DataManagerEventSink*>(sink));
        } catch (...) {
            const RaisedError e = RaisedError::current();
            PosFramework::instance().log().write(
                QStringLiteral("event listener failed: %1 %2 %3").arg(e.number).arg(e.source, e.description));
        }
    }
}
