#pragma once

#include "CaseBlindIndex.h"
#include "RaisedError.h"
#include "Variant.h"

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
        const quint32 hash = CaseBlindIndex::hashOf(vsKey);
        const qint32 present = m_index.find(vsKey, hash, keyOfEntry());
        if (present != CaseBlindIndex::None) {
            if (vbOverride) {
                m_entries[static_cast<size_t>(present)].item = vvntItem;
                return true;
            }
            return vbIgnoreErrorIfAlreadyExists;
        }
        if (!m_index.hasRoomFor(getCount() + 1))
            reindex(std::max<size_t>(m_entries.size() + 1, 2 * m_entries.size()));
        // Stored before it is indexed: an entry that cannot be stored leaves no key behind.
        m_entries.push_back(Entry{vsKey, vvntItem, hash});
        m_index.insert(hash, getCount() - 1);
        return true;
    }

    qint32 getCount() const { return static_cast<qint32>(m_entries.size()); }
    bool exists(const QString& vsKey) const { return find(vsKey) != CaseBlindIndex::None; }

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
        const qint32 at = m_index.erase(vsKey, CaseBlindIndex::hashOf(vsKey), keyOfEntry());
        if (at == CaseBlindIndex::None)
            return false;
        m_entries.erase(m_entries.begin() + at);
        m_index.closeGapAt(at);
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
        if (!m_index.hasRoomFor(static_cast<qsizetype>(room)))
            reindex(room);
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
        quint32 hash;
    };

    auto keyOfEntry() const
    {
        return [this](qint32 entry) -> const QString& { return m_entries[static_cast<size_t>(entry)].key; };
    }
    qint32 find(const QString& key) const { return m_index.find(key, CaseBlindIndex::hashOf(key), keyOfEntry()); }

    // A table with room for n keys at least, indexing every entry anew.
    void reindex(size_t n)
    {
        m_index.resetFor(static_cast<qsizetype>(std::max(n, m_entries.size())));
        for (size_t e = 0; e < m_entries.size(); ++e)
            m_index.insert(m_entries[e].hash, static_cast<qint32>(e));
    }

    qint32 positionIndex(qint32 position) const
    {
        if (position < 1 || position > getCount())
            throw RaisedError::vb(VbError::SubscriptOutOfRange, QStringLiteral("Brindle10.clsKeyedCollection.item"));
        return position - 1;
    }

    qint32 keyIndex(const QString& key, const char* member) const
    {
        const qint32 found = find(key);
        if (found == CaseBlindIndex::None)
            throw RaisedError::vb(VbError::InvalidProcedureCall,
                                  QStringLiteral("Brindle10.clsKeyedCollection.") + QLatin1String(member));
        return found;
    }

    std::vector<Entry> m_entries;
    CaseBlindIndex m_index; // key -> index into m_entries
};
