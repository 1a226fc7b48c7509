#include "clsPropertiesPage.h"

#include "ErrorHandling.h"
#include "LogCategories.h"

std::shared_ptr<IProperty> clsPropertiesPage::getProperty(qint32 vlIndex) const
{
    if (mlState == StateNotReady || !moProperties)
        return nullptr;
    return std::dynamic_pointer_cast<IProperty>(moProperties->item(vlIndex));
}

void clsPropertiesPage::setProperties(const QString& vsObjectId, const std::shared_ptr<clsObjectList>& voProperties)
{
    moProperties = voProperties;
    msObjectId = voProperties ? vsObjectId : QString();
    mlState = StateNotReady;
}

bool clsPropertiesPage::setValueForCurrentProperty(const Variant& vvntValue)
{
    try {
        return moPropertyCurrent && moPropertyCurrent->setValue(vvntValue, false);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPropertiesPage.setValueForCurrentProperty");
        return false;
    }
}
