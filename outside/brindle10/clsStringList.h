#pragma once

#include <QString>
#include <QStringList>

// An ordered list of texts, indexed from 0. An index outside 0..count-1 raises 9
// (subscript out of range).
class clsStringList {
public:
    bool add(const QString& vsValue);
    void clear() { m_items.clear(); }
    QString item(qint32 vlIndex) const;
    qint32 getCount() const { return static_cast<qint32>(m_items.size()); }

private:
    QStringList m_items;
};
