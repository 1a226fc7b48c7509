#pragma once

#include "IObject.h"

#include <QList>

#include <memory>

// An ordered list of object references, indexed from 0. An index outside 0..count-1
// raises 9 (subscript out of range).
class clsObjectList {
public:
    bool add(const std::shared_ptr<IObject>& voObject);
    std::shared_ptr<IObject> item(qint32 vlIndex) const;
    void removeAll();
    void setItem(qint32 vlIndex, const std::shared_ptr<IObject>& voObject);
    qint32 getCount() const { return static_cast<qint32>(m_items.size()); }

private:
    void check(qint32 index, const char* member) const;

    QList<std::shared_ptr<IObject>> m_items;
};
