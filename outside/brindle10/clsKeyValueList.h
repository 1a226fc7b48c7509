#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The utility library's ordered list of text pairs; keys may repeat. Positions are 0-based
// and a position outside the list raises 9.
class clsKeyValueList {
public:
    void add(const QString& key, const QString& value);
    qint32 getCount() const;
    QString keyAt(qint32 index) const;
    QString valueAt(qint32 index) const;

private:
    QList<QPair<QString, QString>> m_pairs;

    const QPair<QString, QString>& at(qint32 index) const;
};
