#pragma once

#include "KeyedStore.h"
#include "PlacedWidget.h"

#include <QPointer>

// The visual objects of a page viewer under their control ids (letter case ignored), in
// the order they were added. The window owns the widgets; an entry whose widget went
// away reads as nothing.
class VisualObjectRefs {
public:
    // False when the id has an entry already.
    bool add(const QString& vsId, PlacedWidget* voObject) { return m_items.add(vsId, voObject); }
    PlacedWidget* item(const QString& vsId) const { return m_items.value(vsId).data(); }
    // 1-based.
    PlacedWidget* item(qint32 vlPosition) const
    {
        const QPointer<PlacedWidget>* entry = m_items.at(vlPosition);
        return entry ? entry->data() : nullptr;
    }
    QString keyAt(qint32 vlPosition) const { return m_items.keyAt(vlPosition); }
    bool remove(const QString& vsId) { return m_items.remove(vsId); }
    void removeAll() { m_items.clear(); }
    qint32 getCount() const { return static_cast<qint32>(m_items.count()); }

private:
    KeyedStore<QPointer<PlacedWidget>> m_items;
};
