#include "clsObjectList.h"

#include "RaisedError.h"

bool clsObjectList::add(const std::shared_ptr<IObject>& voObject)
{
    m_items.append(voObject);
    return true;
}

std::shared_ptr<IObject> clsObjectList::item(qint32 vlIndex) const
{
    check(vlIndex, "item");
    return m_items[vlIndex];
}

void clsObjectList::removeAll()
{
    m_items.clear();
}

void clsObjectList::setItem(qint32 vlIndex, const std::shared_ptr<IObject>& voObject)
{
    check(vlIndex, "setItem");
    m_items[vlIndex] = voObject;
}

void clsObjectList::check(qint32 index, const char* member) const
{
    if (index < 0 || index >= m_items.size())
        throw RaisedError::vb(VbError::SubscriptOutOfRange,
                              QStringLiteral("Brindle10.clsObjectList.") + QLatin1String(member));
}
