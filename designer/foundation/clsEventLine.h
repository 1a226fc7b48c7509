#pragma once

#include "IEvent.h"

#include <memory>

// A text row's news to its row collection: type 1 it has become empty, type 2 a
// control of another font size joined it.
class clsEventLine : public IEvent {
public:
    static constexpr qint32 LineEmpty = 1;
    static constexpr qint32 ControlHasADifferentFontSize = 2;

    void init(qint32 vlEventType, const std::shared_ptr<IObject>& voLine)
    {
        m_eventType = vlEventType;
        m_source = voLine;
    }

    // The text row.
    std::shared_ptr<IObject> getSource() override { return m_source; }
    qint32 getEventType() override { return m_eventType; }
    void setEventType(qint32) override {}

private:
    qint32 m_eventType = 0;
    std::shared_ptr<IObject> m_source;
};
