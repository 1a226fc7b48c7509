#include "clsKeyValueList.h"

#include "RaisedError.h"

void clsKeyValueList::add(const QString& key, const QString& value)
{
    m_pairs.append({key, value});
}

qint32 clsKeyValueList::getCount() const
{
    return static_cast<qint32>(m_pairs.size());
}

const QPair<QString, QString>& clsKeyValueList::at(qint32 index) const
{
    if (index < 0 || index >= m_pairs.size())
        throw RaisedError::vb(VbError::SubscriptOutOfRange, QStringLiteral("Brindle10.clsKeyValueList"));
    return m_pairs[index];
}

QString clsKeyValueList::keyAt(qint32 index) const
{
    return at(index).first;
}

QString clsKeyValueList::valueAt(qint32 index) const
{
    return at(index).second;
}
