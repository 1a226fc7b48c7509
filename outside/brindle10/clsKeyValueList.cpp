#include "clsKeyValueList.h"

#include "RaisedError.h"

#include <algorithm>

bool clsKeyValueList::add(const QString& vsKey, const QString& vsValue)
{
    m_pairs.append(Pair{vsKey, vsValue});
    return true;
}

QString clsKeyValueList::valueAt(qint32 vlIndex) const
{
    check(vlIndex, "valueAt");
    return m_pairs[vlIndex].value;
}

QString clsKeyValueList::keyAt(qint32 vlIndex) const
{
    check(vlIndex, "keyAt");
    return m_pairs[vlIndex].key;
}

void clsKeyValueList::resetFind()
{
    m_findKey.clear();
    m_findFrom = 0;
}

QString clsKeyValueList::findNext(const QString& vsKey, bool& vbFound)
{
    if (vsKey.compare(m_findKey, Qt::CaseInsensitive) != 0) {
        m_findKey = vsKey;
        m_findFrom = 0;
    }
    for (qsizetype i = m_findFrom; i < m_pairs.size(); ++i) {
        if (m_pairs[i].key.compare(vsKey, Qt::CaseInsensitive) == 0) {
            m_findFrom = i + 1;
            vbFound = true;
            return m_pairs[i].value;
        }
    }
    m_findFrom = 0;
    vbFound = false;
    return {};
}

void clsKeyValueList::sortByValue()
{
    std::stable_sort(m_pairs.begin(), m_pairs.end(), [](const Pair& a, const Pair& b) {
        return a.value.compare(b.value, Qt::CaseInsensitive) < 0;
    });
    resetFind();
}

void clsKeyValueList::check(qint32 index, const char* member) const
{
    if (index < 0 || index >= m_pairs.size())
        throw RaisedError::vb(VbError::SubscriptOutOfRange,
                              QStringLiteral("Brindle10.clsKeyValueList.") + QLatin1String(member));
}
