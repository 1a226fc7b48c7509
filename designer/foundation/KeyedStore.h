#pragma once

#include "CaseBlindIndex.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

// The keyed store behind the designer's collections: text keys compared without regard
// to letter case, 1-based positions in insertion order, no error for an absent entry.
// Lookups, adds and removals are O(1) amortised and allocate nothing for the key. Removed
// slots are compacted lazily: by the next positional access, or by an add once they
// outnumber the live ones. A removal never compacts, so emptying a store one key at a time
// costs no reindexing of the keys still to go.
template <class T>
class KeyedStore {
public:
    qsizetype count() const { return m_live; }
    bool contains(const QString& key) const { return entryOf(key, CaseBlindIndex::hashOf(key)) != CaseBlindIndex::None; }

    // False (and nothing stored) when the key is present.
    bool add(const QString& key, T value)
    {
        if (static_cast<qsizetype>(m_entries.size()) > 32 && static_cast<qsizetype>(m_entries.size()) > 2 * m_live)
            compact();
        const quint32 hash = CaseBlindIndex::hashOf(key);
        if (entryOf(key, hash) != CaseBlindIndex::None)
            return false;
        if (!m_index.hasRoomFor(m_live + 1))
            reindex(std::max<qsizetype>(m_live + 1, 2 * m_live));
        // Stored before it is indexed: an entry that cannot be stored leaves no key behind.
        m_entries.push_back(Entry{key, std::move(value), hash, true});
        m_index.insert(hash, qint32(m_entries.size() - 1));
        ++m_live;
        return true;
    }

    // Replaces the value of a present key in place (its position stays); false when absent.
    bool replace(const QString& key, T value)
    {
        T* slot = find(key);
        if (!slot)
            return false;
        *slot = std::move(value);
        return true;
    }

    T* find(const QString& key)
    {
        const qint32 entry = entryOf(key, CaseBlindIndex::hashOf(key));
        return entry == CaseBlindIndex::None ? nullptr : &m_entries[size_t(entry)].value;
    }
    const T* find(const QString& key) const { return const_cast<KeyedStore*>(this)->find(key); }

    // The steps of find(key) that wait for memory, in the order it takes them: the index's
    // slot, the entry the slot names, the entry's key. Each reads what the one before fetched.
    enum class FetchStep { Slot, Entry, Key };
    // Where a step of find(key) reads, given the key's hash (CaseBlindIndex::hashOf), for a
    // caller about to look up many keys that asks for the steps of each from memory a few
    // keys ahead; nullptr where the step would read nothing.
    const void* placeOf(quint32 hash, FetchStep step) const
    {
        if (step == FetchStep::Slot)
            return m_index.homeSlot(hash);
        const qint32 entry = m_index.homeEntry(hash);
        if (entry == CaseBlindIndex::None)
            return nullptr;
        const Entry& e = m_entries[size_t(entry)];
        return step == FetchStep::Entry ? static_cast<const void*>(&e) : e.key.constData();
    }

    // The value, or a default-constructed one (nothing) when absent.
    T value(const QString& key) const
    {
        const T* v = find(key);
        return v ? *v : T{};
    }

    // 1-based; nullptr outside 1..count.
    const T* at(qsizetype position) const
    {
        if (position < 1 || position > m_live)
            return nullptr;
        compact();
        return &m_entries[position - 1].value;
    }
    T* at(qsizetype position) { return const_cast<T*>(static_cast<const KeyedStore*>(this)->at(position)); }

    // The key as it was added; empty outside 1..count.
    QString keyAt(qsizetype position) const
    {
        if (position < 1 || position > m_live)
            return {};
        compact();
        return m_entries[position - 1].key;
    }

    // 1-based position of a key, 0 when absent.
    qsizetype positionOf(const QString& key) const
    {
        // Positions are entry numbers once the removed entries are compacted away.
        compact();
        const qint32 entry = entryOf(key, CaseBlindIndex::hashOf(key));
        return entry == CaseBlindIndex::None ? 0 : entry + 1;
    }

    bool remove(const QString& key)
    {
        const qint32 entry = m_index.erase(key, CaseBlindIndex::hashOf(key), keyOfEntry());
        if (entry == CaseBlindIndex::None)
            return false;
        Entry& e = m_entries[size_t(entry)];
        e.live = false;
        e.key = QString();
        e.value = T{};
        if (--m_live == 0)
            m_entries.clear();
        return true;
    }

    // Room for n entries, so a store filled at once grows its index only once.
    void reserve(qsizetype n)
    {
        m_entries.reserve(static_cast<size_t>(n));
        if (!m_index.hasRoomFor(n))
            reindex(n);
    }
    // Room for n more entries; the room grows at least twofold, so stores filled by many
    // runs of adds, each announced, still grow only a few times.
    void reserveMore(qsizetype n)
    {
        const qsizetype needed = static_cast<qsizetype>(m_entries.size()) + n;
        const qsizetype room = static_cast<qsizetype>(m_entries.capacity());
        if (needed > room)
            reserve(std::max(needed, 2 * room));
    }

    void clear()
    {
        m_entries.clear();
        m_index.clear();
        m_live = 0;
    }

    // Visits key and value in insertion order.
    template <class F>
    void forEach(F&& visit) const
    {
        for (const Entry& e : m_entries)
            if (e.live)
                visit(e.key, e.value);
    }

private:
    struct Entry {
        QString key;
        T value;
        quint32 hash;
        bool live;
    };

    auto keyOfEntry() const
    {
        return [this](qint32 entry) -> const QString& { return m_entries[size_t(entry)].key; };
    }
    qint32 entryOf(const QString& key, quint32 hash) const { return m_index.find(key, hash, keyOfEntry()); }

    // A table with room for n keys at least, indexing the live entries anew.
    void reindex(qsizetype n) const
    {
        m_index.resetFor(std::max(n, m_live));
        for (size_t e = 0; e < m_entries.size(); ++e)
            if (m_entries[e].live)
                m_index.insert(m_entries[e].hash, qint32(e));
    }

    void compact() const
    {
        if (static_cast<qsizetype>(m_entries.size()) == m_live)
            return;
        std::vector<Entry> kept;
        kept.reserve(m_live);
        for (Entry& e : m_entries)
            if (e.live)
                kept.push_back(std::move(e));
        m_entries.swap(kept);
        reindex(m_live);
    }

    mutable std::vector<Entry> m_entries;
    mutable CaseBlindIndex m_index;
    qsizetype m_live = 0;
};
