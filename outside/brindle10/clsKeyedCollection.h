#pragma once

#include "CaseBlindKey.h"
#include "RaisedError.h"
#include "Variant.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

// Items under text keys, also reachable by 1-based position in insertion order. Keys are
// compared without regard to letter case and kept as given. The item type is the
// caller's: Variant for mixed values, a shared_ptr for objects, a QString for texts.
// A missing key raises 5 (invalid procedure call), a position outside 1..count raises 9.
template <class T = Variant>
class clsKeyedCollection {
public:
    // A new key is stored (true). A present key: vbOverride replaces its item where it
    // stands (true); otherwise vbIgnoreErrorIfAlreadyExists keeps the present item
    // (true); with neither the present item is kept and the answer is false.
    bool add(const T& vvntItem, const QString& vsKey, bool vbOverride = false,
             bool vbIgnoreErrorIfAlreadyExists = false)
    {
        const qsizetype before = m_index.size();
        qint32& slot = m_index[CaseBlindKey{vsKey}]; // one look-up for the test and the insert
        if (m_index.size() == before) {
            if (vbOverride) {
                m_entries[static_cast<size_t>(slot)].item = vvntItem;
                return true;
            }
            return vbIgnoreErrorIfAlreadyExists;
        }
        slot = static_cast<qint32>(m_entries.size());
        try {
            m_entries.push_back(Entry{vsKey, vvntItem});
        } catch (...) {
            // A key whose entry could not be stored would name a slot past the end.
            m_index.remove(CaseBlindKey{vsKey});
            throw;
        }
        return true;
    }

    qint32 getCount() const { return static_cast<qint32>(m_entries.size()); }
    bool exists(const QString& vsKey) const { return find(vsKey) != m_index.cend(); }

    T item(qint32 vlPosition) const { return m_entries[static_cast<size_t>(positionIndex(vlPosition))].item; }
    T item(const QString& vsKey) const { return m_entries[static_cast<size_t>(keyIndex(vsKey, "item"))].item; }
    // The key of a 1-based position, as it was added.
    QString keyAt(qint32 vlPosition) const { return m_entries[static_cast<size_t>(positionIndex(vlPosition))].key; }

    // Replaces the item of a present key where it stands.
    void setNewValueForItem(const QString& vsKey, const T& vvntValue)
    {
        m_entries[static_cast<size_t>(keyIndex(vsKey, "setNewValueForItem"))].item = vvntValue;
    }

    // False when the key is absent.
    bool remove(const QString& vsKey)
    {
        const auto found = find(vsKey);
        if (found == m_index.cend())
            return false;
        const qint32 at = *found;
        m_entries.erase(m_entries.begin() + at);
        m_index.erase(found);
        for (auto it = m_index.begin(); it != m_index.end(); ++it)
            if (*it > at)
                --*it;
        return true;
    }

    // Room for vlCount items more, for a caller about to add that many.
    void reserveMore(qint32 vlCount)
    {
        const size_t needed = m_entries.size() + static_cast<size_t>(std::max(vlCount, 0));
        if (needed <= m_entries.capacity())
            return;
        const size_t room = std::max(needed, 2 * m_entries.capacity());
        m_entries.reserve(room);
        m_index.reserve(static_cast<qsizetype>(room));
    }

    void removeAll()
    {
        m_entries.clear();
        m_index.clear();
    }

private:
    struct Entry {
        QString key;
        T item;
    };

    typename QHash<CaseBlindKey, qint32>::const_iterator find(const QString& key) const
    {
        return m_index.constFind(CaseBlindKey{key});
    }

    qint32 positionIndex(qint32 position) const
    {
        if (position < 1 || position > getCount())
            throw RaisedError::vb(VbError::SubscriptOutOfRange, QStringLiteral("Brindle10.clsKeyedCollection.item"));
        return position - 1;
    }

    qint32 keyIndex(const QString& key, const char* member) const
    {
        const auto found = find(key);
        if (found == m_index.cend())
            throw RaisedError::vb(VbError::InvalidProcedureCall,
                                  QStringLiteral("Brindle10.clsKeyedCollection.") + QLatin1String(member));
        return *found;
    }

    std::vector<Entry> m_entries;
    QHash<CaseBlindKey, qint32> m_index; // key -> index into m_entries
};
