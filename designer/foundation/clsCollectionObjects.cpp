#include "clsCollectionObjects.h"

#include "ErrorHandling.h"
#include "LogCategories.h"

bool clsCollectionObjects::add(const std::shared_ptr<IObject>& vvntItem, const QString& vsKey, bool vbOverride,
                               bool vbIgnoreErrorIfAlreadyExists)
{
    try {
        // One look-up for the test and the insert: a new key, as every row made while a
        // template is read, is stored at once.
        if (m_items.add(vsKey, vvntItem))
            return true;
        if (vbIgnoreErrorIfAlreadyExists)
            return true;
        if (!vbOverride)
            return false;
        return setNewValueForItem(vsKey, vvntItem);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsCollectionObjects.add");
        return false;
    }
}

std::shared_ptr<IObject> clsCollectionObjects::item(qint32 vlPosition) const
{
    const auto* found = m_items.at(vlPosition);
    return found ? *found : nullptr;
}

std::shared_ptr<IObject> clsCollectionObjects::item(const QString& vsKey) const
{
    return m_items.value(vsKey);
}

bool clsCollectionObjects::setNewValueForItem(const QString& vsKey, const std::shared_ptr<IObject>& voNewItem)
{
    const auto* present = m_items.find(vsKey);
    if (!present)
        return false;
    const std::shared_ptr<IObject> old = *present;
    const QString oldKey = m_items.keyAt(m_items.positionOf(vsKey));
    m_items.remove(vsKey);
    try {
        return m_items.add(vsKey, voNewItem);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsCollectionObjects.setNewValueForItem");
        // Never lose the entry: put the old item back.
        try {
            m_items.add(oldKey, old);
        } catch (...) {
            ErrorHandling::cleared(lcDesigner(), "clsCollectionObjects.setNewValueForItem");
        }
        return false;
    }
}

bool clsCollectionObjects::setNewValueForItem(qint32 vlPosition, const std::shared_ptr<IObject>& voNewItem)
{
    if (!m_items.at(vlPosition))
        return false;
    return setNewValueForItem(m_items.keyAt(vlPosition), voNewItem);
}

bool clsCollectionObjects::remove(qint32 vlPosition)
{
    if (!m_items.at(vlPosition))
        return false;
    return m_items.remove(m_items.keyAt(vlPosition));
}

bool clsCollectionObjects::remove(const QString& vsKey)
{
    return m_items.remove(vsKey);
}
