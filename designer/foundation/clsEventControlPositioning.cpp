#include "clsEventControlPositioning.h"

void clsEventControlPositioning::init(const std::shared_ptr<IObject>& voSource,
                                      const std::shared_ptr<IProperty>& voProperty, float vsngValue)
{
    m_acceptNewValue = true;
    m_source = voSource;
    m_property = voProperty;
    m_newValue = vsngValue;
}
