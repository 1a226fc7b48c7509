#include "clsStringList.h"

#include "RaisedError.h"

bool clsStringList::add(const QString& vsValue)
{
    if (m_count == 0)
        m_first = vsValue;
    else
        m_more.append(vsValue);
    ++m_count;
    return true;
}

void clsStringList::clear()
{
    m_first = QString();
    m_more.clear();
    m_count = 0;
}

QString clsStringList::item(qint32 vlIndex) const
{
    if (vlIndex < 0 || vlIndex >= m_count)
        throw RaisedError::vb(VbError::SubscriptOutOfRange, QStringLiteral("Brindle10.clsStringList.item"));
    return vlIndex == 0 ? m_first : m_more[vlIndex - 1];
}
