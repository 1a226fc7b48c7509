#pragma once

#include "CaseBlindKey.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

// Text keys to entry numbers, for a store that keeps each key in an entry of its own:
// open addressing over a flat table of (hash, entry number) pairs, probed in turn and at
// most half full. The keyed stores are filled by the thousand while a template is read,
// and a table of nodes made one by one, each holding a copy of its key, cost an
// allocation, a reference count and a cache miss per add. The caller passes the hash
// (hashOf) and tells the key an entry holds, so nothing is copied.
class CaseBlindIndex {
public:
    static constexpr qint32 None = -1;

    static quint32 hashOf(QStringView key) noexcept { return quint32(CaseBlindKey::foldedHash(key)); }

    // The entry number of the key, or None; keyOf(n) is the key of entry n.
    template <class KeyOf>
    qint32 find(QStringView key, quint32 hash, KeyOf&& keyOf) const
    {
        const qsizetype slot = slotOf(key, hash, keyOf);
        return slot < 0 ? None : m_slots[size_t(slot)].entry;
    }

    // Where a probe for the hash reads first; nullptr for an empty table.
    const void* homeSlot(quint32 hash) const { return m_slots.empty() ? nullptr : &m_slots[hash & mask()]; }
    // The entry of the hash's own slot when the slot holds that hash, else None: where a
    // probe for the hash most often ends, found without comparing a key.
    qint32 homeEntry(quint32 hash) const
    {
        if (m_slots.empty())
            return None;
        const Slot& s = m_slots[hash & mask()];
        return s.hash == hash ? s.entry : None;
    }

    // Takes the key out; its entry number, or None when absent.
    template <class KeyOf>
    qint32 erase(QStringView key, quint32 hash, KeyOf&& keyOf)
    {
        const qsizetype slot = slotOf(key, hash, keyOf);
        if (slot < 0)
            return None;
        const qint32 entry = m_slots[size_t(slot)].entry;
        vacate(size_t(slot));
        return entry;
    }

    // Whether n keys fit without a new table.
    bool hasRoomFor(qsizetype n) const { return 2 * n <= qsizetype(m_slots.size()); }
    // An empty table with room for n keys at least; the caller inserts its entries anew.
    void resetFor(qsizetype n)
    {
        size_t size = 16;
        while (size < 2 * size_t(std::max<qsizetype>(n, 0)))
            size *= 2;
        m_slots.assign(size, Slot{});
    }
    // A key not present, with room for it (hasRoomFor).
    void insert(quint32 hash, qint32 entry)
    {
        size_t i = hash & mask();
        while (m_slots[i].entry != None)
            i = (i + 1) & mask();
        m_slots[i] = Slot{hash, entry};
    }
    // Every entry number above the one erased, one lower: its entry left the middle.
    void closeGapAt(qint32 erased)
    {
        for (Slot& s : m_slots)
            if (s.entry > erased)
                --s.entry;
    }
    void clear() { m_slots.clear(); }

private:
    // The hash tells a probe most other keys apart without reading their entries.
    struct Slot {
        quint32 hash = 0;
        qint32 entry = None;
    };

    size_t mask() const { return m_slots.size() - 1; }

    template <class KeyOf>
    qsizetype slotOf(QStringView key, quint32 hash, KeyOf& keyOf) const
    {
        if (m_slots.empty())
            return -1;
        for (size_t i = hash & mask();; i = (i + 1) & mask()) {
            const Slot& s = m_slots[i];
            if (s.entry == None)
                return -1;
            if (s.hash == hash && CaseBlindKey::same(keyOf(s.entry), key))
                return qsizetype(i);
        }
    }

    // Empties a slot, moving back the slots after it that a probe would no longer reach.
    void vacate(size_t hole)
    {
        for (size_t i = (hole + 1) & mask(); m_slots[i].entry != None; i = (i + 1) & mask()) {
            const size_t home = m_slots[i].hash & mask();
            // A slot whose home lies cyclically in (hole, i] stays where it is.
            if (((i - home) & mask()) < ((i - hole) & mask()))
                continue;
            m_slots[hole] = m_slots[i];
            hole = i;
        }
        m_slots[hole] = Slot{};
    }

    std::vector<Slot> m_slots; // a power of two in size
};
