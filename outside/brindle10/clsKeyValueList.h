#pragma once

#include <QList>
#include <QString>

// Ordered (key, value) text pairs, indexed from 0; keys may repeat and are found without
// regard to letter case. An index outside 0..count-1 raises 9 (subscript out of range).
class clsKeyValueList {
public:
    bool add(const QString& vsKey, const QString& vsValue);
    QString valueAt(qint32 vlIndex) const;
    QString keyAt(qint32 vlIndex) const;
    qint32 getCount() const { return static_cast<qint32>(m_pairs.size()); }

    // findNext walks the pairs of one key: each call answers the value of the next pair
    // with that key and sets vbFound; at the end it answers "" with vbFound false and
    // starts over. Asking for another key, or resetFind, starts at the first pair.
    void resetFind();
    QString findNext(const QString& vsKey, bool& vbFound);

    // Orders the pairs by value, ascending, without regard to letter case; pairs of
    // equal values keep their order.
    void sortByValue();

private:
    struct Pair {
        QString key;
        QString value;
    };

    void check(qint32 index, const char* member) const;

    QList<Pair> m_pairs;
    QString m_findKey;
    qsizetype m_findFrom = 0;
};
