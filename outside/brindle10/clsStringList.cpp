#include "clsStringList.h"

#include "RaisedError.h"

bool clsStringList::add(const QString& vsValue)
{
    m_items.append(vsValue);
    return true;
}

QString clsStringList::item(qint32 vlIndex) const
{
    if (vlIndex < 0 || vlIndex >= m_items.size())
        throw RaisedError::vb(VbError::SubscriptOutOfRange, QStringLiteral("Brindle10.clsStringList.item"));
    return m_items[vlIndex];
}
