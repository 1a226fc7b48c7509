#pragma once

#include "CaseBlindKey.h"

#include <QHash>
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
    bool contains(const QString& key) const { return m_index.contains(CaseBlindKey{key}); }

    // False (and nothing stored) when the key is present.
    bool add(const QString& key, T value)
    {
        if (static_cast<qsizetype>(m_entries.size()) > 32 && static_cast<qsizetype>(m_entries.size()) > 2 * m_live)
            compact();
        const qsizetype before = m_index.size();
        qsizetype& slot = m_index[CaseBlindKey{key}]; // one lookup for the test and the insert
        if (m_index.size() == before)
            return false;
        slot = static_cast<qsizetype>(m_entries.size());
        try {
            m_entries.push_back(Entry{key, std::move(value), true});
        } catch (...) {
            // A key whose entry could not be stored would name a slot past the end.
            m_index.remove(CaseBlindKey{key});
            throw;
        }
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
        const auto it = m_index.constFind(CaseBlindKey{key});
        return it == m_index.cend() ? nullptr : &m_entries[*it].value;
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
        if (!contains(key))
            return 0;
        compact();
        return m_index.value(CaseBlindKey{key}) + 1;
    }

    bool remove(const QString& key)
    {
        const auto it = m_index.constFind(CaseBlindKey{key});
        if (it == m_index.cend())
            return false;
        Entry& e = m_entries[*it];
        e.live = false;
        e.key = QString();
        e.value = T{};
        m_index.erase(it);
        if (--m_live == 0)
            m_entries.clear();
        return true;
    }

    // Room for n entries, so a store filled at once grows its index only once.
    void reserve(qsizetype n)
    {
        m_entries.reserve(static_cast<size_t>(n));
        m_index.reserve(n);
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
        bool live;
    };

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
        for (qsizetype i = 0; i < static_cast<qsizetype>(m_entries.size()); ++i)
            m_index[CaseBlindKey{m_entries[i].key}] = i;
    }

    mutable std::vector<Entry> m_entries;
    mutable QHash<CaseBlindKey, qsizetype> m_index;
    qsizetype m_live = 0;
};
