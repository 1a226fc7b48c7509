#include "clsEventParser.h"

void clsEventParser::init(qint32 veEventType, std::shared_ptr<IObject> voSource, const QString& vsMessage)
{
    meEventType = veEventType;
    moSource = std::move(voSource);
    msMessage = vsMessage;
}
