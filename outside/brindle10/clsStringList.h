#pragma once

#include <QString>
#include <QStringList>

// An ordered list of texts, indexed from 0. An index outside 0..count-1 raises 9
// (subscript out of range).
class clsStringList {
public:
    bool add(const QString& vsValue);
    void clear();
    QString item(qint32 vlIndex) const;
    qint32 getCount() const { return m_count; }

private:
    // Most lists hold a single text (an expression's bound property, its one data field):
    // the first is kept in place, so such a list needs no block of its own.
    QString m_first;
    QStringList m_more;
    qint32 m_count = 0;
};
