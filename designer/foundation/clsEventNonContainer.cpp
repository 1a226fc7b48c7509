#include "clsEventNonContainer.h"

#include "IGeneralControl.h"
#include "INonContainer.h"

void clsEventNonContainer::init(qint32 veEventType, const std::shared_ptr<INonContainer>& voSource)
{
    m_eventType = veEventType;
    m_source = std::dynamic_pointer_cast<IGeneralControl>(voSource);
}

std::shared_ptr<IObject> clsEventNonContainer::getSource()
{
    return std::dynamic_pointer_cast<IObject>(m_source);
}
