#include "clsErrorHolder.h"

void clsErrorHolder::save(qint32 vlNumber, const QString& vsSource, const QString& vsDescription)
{
    m_number = vlNumber;
    m_source = vsSource;
    m_description = vsDescription;
}
