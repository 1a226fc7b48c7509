#include "TraceText.h"

#include "Variant.h"

QString traceNumber(float value)
{
    return Variant(value).toString();
}

QString traceNumber(qint32 value)
{
    return QString::number(value);
}
