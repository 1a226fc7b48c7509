#include "EventLists.h"

#include "RaisedError.h"

QString elementZero(const QStringList& list)
{
    if (list.isEmpty())
        throw RaisedError::vb(VbError::SubscriptOutOfRange);
    return list.first();
}
