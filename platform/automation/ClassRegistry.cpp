#include "ClassRegistry.h"

void ClassRegistry::add(Class entry)
{
    m_classes.append(std::move(entry));
}

const ClassRegistry::Class* ClassRegistry::find(const QString& progId) const
{
    for (const Class& c : m_classes) {
        if (c.progId.compare(progId, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}
