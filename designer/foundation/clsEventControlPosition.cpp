#include "clsEventControlPosition.h"

#include "IGeneralControl.h"

std::shared_ptr<IObject> clsEventControlPosition::getSource()
{
    return std::dynamic_pointer_cast<IObject>(m_control);
}
