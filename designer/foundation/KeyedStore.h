#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The keyed store behind the designer's collections: text keys compared without regard
// to letter case, 1-based positions in insertion order, no error for an absent entry.
// Lookups, adds and removals are O(1) amortised; removed slots are compacted lazily.
template <class T>
class KeyedStore {
public:
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    qsizetype count() const { return m_live; }
    bool contains(const QString& key) const { return m_index.contains(fold(key)); }

    // False (and nothing stored) when the key is present.
    bool add(const QString& key, T value)
    {
        const QString folded = fold(key);
        if (m_index.contains(folded))
            return false;
        m_index.insert(folded, static_cast<qsizetype>(m_entries.size()));
        m_entries.push_back(Entry{key, std::move(value), true});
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
        const auto it = m_index.constFind(fold(key));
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
        return m_index.value(fold(key)) + 1;
    }

    bool remove(const QString& key)
    {
        const auto it = m_index.constFind(fold(key));
        if (it == m_index.cend())
            return false;
        Entry& e = m_entries[*it];
        e.live = false;
        e.value = T{};
        m_index.erase(it);
        --m_live;
        if (m_live == 0) {
            m_entries.clear();
        } else if (m_entries.size() > 32 && static_cast<qsizetype>(m_entries.size()) > 2 * m_live) {
            compact();
        }
        return true;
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
            m_index[fold(m_entries[i].key)] = i;
    }

    mutable std::vector<Entry> m_entries;
    mutable QHash<QString, qsizetype> m_index;
    qsizetype m_live = 0;
};
