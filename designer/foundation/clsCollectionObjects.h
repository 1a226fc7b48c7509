#pragma once

#include "KeyedStore.h"
#include "NoBehaviourObject.h"

#include <QString>

#include <memory>

// Object references under text keys (letter case ignored, kept as given), reachable by
// 1-based position in insertion order. Nothing here raises: an absent entry is nullptr
// or false.
class clsCollectionObjects : public NoBehaviourObject {
public:
    // A present key: vbIgnoreErrorIfAlreadyExists keeps the present item (true, and wins
    // over vbOverride); vbOverride removes it and adds the new item at the end (true);
    // with neither the collection is unchanged (false).
    bool add(const std::shared_ptr<IObject>& vvntItem, const QString& vsKey, bool vbOverride,
             bool vbIgnoreErrorIfAlreadyExists);
    qint32 getCount() const { return static_cast<qint32>(m_items.count()); }
    std::shared_ptr<IObject> item(qint32 vlPosition) const;
    std::shared_ptr<IObject> item(const QString& vsKey) const;
    // Removes the entry and adds the new item under the same key at the end. False when
    // there is no such entry; the old entry stays when the new one cannot be added.
    bool setNewValueForItem(const QString& vsKey, const std::shared_ptr<IObject>& voNewItem);
    bool setNewValueForItem(qint32 vlPosition, const std::shared_ptr<IObject>& voNewItem);
    bool remove(qint32 vlPosition);
    bool remove(const QString& vsKey);
    void removeAll() { m_items.clear(); }
    // Room for vlCount items more, for a caller about to add that many.
    void reserveMore(qint32 vlCount) { m_items.reserveMore(vlCount); }

    QString getClassIdAsString() override { return QStringLiteral("21"); }

private:
    KeyedStore<std::shared_ptr<IObject>> m_items;
};
