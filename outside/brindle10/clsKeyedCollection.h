#pragma once

#include "RaisedError.h"
#include "Variant.h"

#include <QHash>
#include <QString>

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
        // Folded once, for the look-up and the insert.
        QString folded = fold(vsKey);
        const auto found = m_index.constFind(folded);
        if (found != m_index.cend()) {
            if (vbOverride) {
                m_entries[static_cast<size_t>(*found)].item = vvntItem;
                return true;
            }
            return vbIgnoreErrorIfAlreadyExists;
        }
        m_index.insert(std::move(folded), static_cast<qint32>(m_entries.size()));
        m_entries.push_back(Entry{vsKey, vvntItem});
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

    static QString fold(const QString& key)
    {
        // An ASCII key, the usual kind, folds by its capitals alone.
        bool capitals = false;
        for (const QChar c : key) {
            if (c.unicode() >= 0x80)
                return key.toCaseFolded();
            capitals = capitals || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        }
        if (!capitals)
            return key;
        QString folded = key;
        for (QChar& c : folded)
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + ('a' - 'A'));
        return folded;
    }

    // A short ASCII key, the usual kind, is folded on the stack: a look-up allocates nothing.
    typename QHash<QString, qint32>::const_iterator find(const QString& key) const
    {
        constexpr qsizetype room = 64;
        const qsizetype length = key.size();
        if (length <= room) {
            char16_t folded[room];
            const auto* text = reinterpret_cast<const char16_t*>(key.constData());
            qsizetype i = 0;
            for (; i < length && text[i] < 0x80; ++i)
                folded[i] = text[i] >= u'A' && text[i] <= u'Z' ? char16_t(text[i] + (u'a' - u'A')) : text[i];
            if (i == length)
                return m_index.constFind(QString::fromRawData(reinterpret_cast<const QChar*>(folded), length));
        }
        return m_index.constFind(fold(key));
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
    QHash<QString, qint32> m_index; // folded key -> index into m_entries
};
