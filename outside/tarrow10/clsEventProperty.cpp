#include "clsEventProperty.h"

void clsEventProperty::init(const std::shared_ptr<IObject>& voSource, const Variant& vvntNewValue,
                            const QString& vsObjectId)
{
    m_source = voSource;
    m_newValue = vvntNewValue;
    m_objectId = vsObjectId;
    m_acceptNewValue = true;
}
