#include "clsEventTemplate.h"

void clsEventTemplate::init(qint32 vlEventType, const std::shared_ptr<IObject>& voTemplatePage)
{
    m_eventType = vlEventType;
    m_source = voTemplatePage;
    m_requestWasSatisfied = false;
}
