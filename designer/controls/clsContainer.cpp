#include "clsContainer.h"

clsContainer::clsContainer()
    : SectionControl(QStringLiteral("clsContainer"))
{
}

bool clsContainer::setType(qint32 vValue)
{
    m_type = vValue;
    return false;
}

void clsContainer::adjustListLocks()
{
    const bool isRoot = m_containerId.isEmpty();
    if (!isRoot)
        getVisible()->setIsLockedExpression(false);
    getDoublePrint()->setIsLocked(false);
    getMayGrowVertically()->setIsLockedEdit(false);
    getHeight()->setIsLockedEdit(false);
    getName()->setIsLockedEdit(false);
    // The root spans the page: its width is edited, its top is not.
    if (isRoot)
        getWidth()->setIsLockedEdit(false);
    else
        getPosTop()->setIsLockedEdit(false);
}

RaisedError clsContainer::listError(const RaisedError& caught) const
{
    return RaisedError(caught.number, errorSource("getProperties"), caught.description);
}

std::shared_ptr<SectionControl> clsContainer::makeEmpty() const
{
    return std::make_shared<clsContainer>();
}
