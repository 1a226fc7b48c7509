#include "KeepAlive.h"

KeepAlive& KeepAlive::process()
{
    static KeepAlive alive;
    return alive;
}

void KeepAlive::acquire()
{
    if (m_count++ == 0)
        emit held();
}

void KeepAlive::release()
{
    if (m_count == 0)
        return;
    if (--m_count == 0)
        emit released();
}
