#pragma once

#include "IEvent.h"
#include "IObject.h"

#include <QString>

#include <memory>

namespace detail {
// Through IEvent the parser record names no sender and keeps its type.
class ParserEventBase : public IEvent {
public:
    std::shared_ptr<IObject> getSource() override { return nullptr; }
    void setEventType(qint32) override {}
};
}

// An output message of an expression parser, for IListenerParser.
class clsEventParser : public detail::ParserEventBase {
public:
    void init(qint32 veEventType, std::shared_ptr<IObject> voSource, const QString& vsMessage);
    QString getMessage() const { return msMessage; }
    // The stored sender, through a const record; IEvent::getSource answers none.
    using detail::ParserEventBase::getSource;
    std::shared_ptr<IObject> getSource() const { return moSource; }
    qint32 getEventType() override { return meEventType; }

private:
    qint32 meEventType = 0;
    std::shared_ptr<IObject> moSource;
    QString msMessage;
};
