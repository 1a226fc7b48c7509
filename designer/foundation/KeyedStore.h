#pragma once

#include "CaseBlindKey.h"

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
// The index is open addressing over a flat table of (hash, entry) pairs: a store of the
// tree's size is filled by the thousand while a template is read, and a table of nodes
// made one by one, each holding a copy of its key, cost an allocation, a reference count
// and a cache miss per add.
template <class T>
class KeyedStore {
public:
    qsizetype count() const { return m_live; }
    bool contains(const QString& key) const { return slotOf(key, CaseBlindKey::foldedHash(key)) >= 0; }

    // False (and nothing stored) when the key is present.
    bool add(const QString& key, T value)
    {
        if (static_cast<qsizetype>(m_entries.size()) > 32 && static_cast<qsizetype>(m_entries.size()) > 2 * m_live)
            compact();
        const size_t hash = CaseBlindKey::foldedHash(key);
        if (slotOf(key, hash) >= 0)
            return false;
        if (2 * (m_live + 1) > static_cast<qsizetype>(m_slots.size()))
            rebuild(std::max<qsizetype>(m_live + 1, 2 * m_live));
        // Stored before it is indexed: an entry that cannot be stored leaves no key behind.
        m_entries.push_back(Entry{key, std::move(value), quint32(hash), true});
        place(Slot{quint32(hash), qint32(m_entries.size() - 1)});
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
        const qsizetype slot = slotOf(key, CaseBlindKey::foldedHash(key));
        return slot < 0 ? nullptr : &m_entries[m_slots[slot].entry].value;
    }
    const T* find(const QString& key) const { return const_cast<KeyedStore*>(this)->find(key); }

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
        const size_t hash = CaseBlindKey::foldedHash(key);
        if (slotOf(key, hash) < 0)
            return 0;
        compact();
        return m_slots[slotOf(key, hash)].entry + 1;
    }

    bool remove(const QString& key)
    {
        const qsizetype slot = slotOf(key, CaseBlindKey::foldedHash(key));
        if (slot < 0)
            return false;
        Entry& e = m_entries[m_slots[slot].entry];
        e.live = false;
        e.key = QString();
        e.value = T{};
        vacate(slot);
        if (--m_live == 0)
            m_entries.clear();
        return true;
    }

    // Room for n entries, so a store filled at once grows its index only once.
    void reserve(qsizetype n)
    {
        m_entries.reserve(static_cast<size_t>(n));
        if (2 * n > static_cast<qsizetype>(m_slots.size()))
            rebuild(n);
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
        m_slots.clear();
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
    // An empty slot names no entry. The hash's low bits tell a probe most other keys apart
    // without reading their entries.
    struct Slot {
        quint32 hash = 0;
        qint32 entry = -1;
    };

    size_t mask() const { return m_slots.size() - 1; }

    // The slot holding the key, or -1.
    qsizetype slotOf(const QString& key, size_t hash) const
    {
        if (m_slots.empty())
            return -1;
        const quint32 h = quint32(hash);
        for (size_t i = h & mask();; i = (i + 1) & mask()) {
            const Slot& s = m_slots[i];
            if (s.entry < 0)
                return -1;
            if (s.hash == h && CaseBlindKey::same(m_entries[s.entry].key, key))
                return static_cast<qsizetype>(i);
        }
    }

    void place(Slot slot) const
    {
        size_t i = slot.hash & mask();
        while (m_slots[i].entry >= 0)
            i = (i + 1) & mask();
        m_slots[i] = slot;
    }

    // Empties a slot, moving back the slots after it that their probe would no longer reach.
    void vacate(qsizetype slot)
    {
        size_t hole = size_t(slot);
        for (size_t i = (hole + 1) & mask(); m_slots[i].entry >= 0; i = (i + 1) & mask()) {
            const size_t home = m_slots[i].hash & mask();
            // Whether home lies cyclically in (hole, i]: then the slot stays where it is.
            if (((i - home) & mask()) < ((i - hole) & mask()))
                continue;
            m_slots[hole] = m_slots[i];
            hole = i;
        }
        m_slots[hole] = Slot{};
    }

    // A table of at least twice n slots (a power of two), indexing the live entries anew.
    void rebuild(qsizetype n) const
    {
        size_t size = 16;
        while (size < 2 * size_t(std::max<qsizetype>(n, m_live)))
            size *= 2;
        m_slots.assign(size, Slot{});
        for (size_t e = 0; e < m_entries.size(); ++e)
            if (m_entries[e].live)
                place(Slot{m_entries[e].hash, qint32(e)});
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
        rebuild(m_live);
    }

    mutable std::vector<Entry> m_entries;
    mutable std::vector<Slot> m_slots; // a power of two in size, at most half full
    qsizetype m_live = 0;
};
