#include "clsLoopContainer.h"

#include "clsTree.h"
#include "clsTreeNode.h"

#include <optional>

clsLoopContainer::clsLoopContainer()
    : SectionControl(QStringLiteral("clsLoopContainer")), m_rows(std::make_shared<Rows>())
{
}

clsLoopContainer::~clsLoopContainer()
{
    m_rows->removeAll();
}

void clsLoopContainer::adjustListLocks()
{
    getHeight()->setIsLockedEdit(false);
    getMayGrowVertically()->setIsLockedEdit(false);
    getPosLeft()->setIsLocked(true);
    getPosTop()->setIsLockedEdit(false);
    getVisible()->setIsLockedExpression(false);
    getWidth()->setIsLocked(true);
    getDoublePrint()->setIsLocked(false);
}

std::shared_ptr<SectionControl> clsLoopContainer::makeEmpty() const
{
    return std::make_shared<clsLoopContainer>();
}

std::shared_ptr<IGeneralControl> clsLoopContainer::topControl(const std::shared_ptr<clsTree>& row) const
{
    const QString source = errorSource("addRow");
    if (!row)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
    const auto root = row->getRootNode();
    if (!root || !root->getData())
        throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
    auto control = std::dynamic_pointer_cast<IGeneralControl>(root->getData());
    if (!control)
        throw RaisedError::vb(VbError::TypeMismatch, source);
    return control;
}

qint32 clsLoopContainer::addRow(const std::shared_ptr<clsTree>& voNewRow)
{
    const std::shared_ptr<IGeneralControl> top = topControl(voNewRow);
    const qint32 rows = m_rows->getCount();
    const auto posTop = top->getPosTop();
    std::optional<Variant> movedFrom;
    if (rows > 0) {
        const auto last = topControl(m_rows->item(rows));
        const Variant oldTop = posTop->getValue();
        const qint32 oldState = posTop->getValueState();
        const float moved = oldTop.toSingle() + last->getPosTop()->getValue().toSingle() +
                            last->getHeight()->getValue().toSingle();
        if (!posTop->setValue(Variant(moved), true)) {
            // A refused value leaves the old one in place but takes its state.
            posTop->setValueState(oldState);
            throw RaisedError(interfaceError(5701), errorSource("addRow"));
        }
        movedFrom = oldTop;
    }
    if (!m_rows->add(voNewRow, QString::number(m_lastRowKey + 1), false, false)) {
        if (movedFrom)
            posTop->setValue(*movedFrom, true);
        throw RaisedError(interfaceError(5700), errorSource("addRow"));
    }
    ++m_lastRowKey;
    return rows + 1;
}

bool clsLoopContainer::removeRow(qint32 vValue)
{
    if (!m_rows->remove(QString::number(vValue)))
        throw RaisedError(interfaceError(5702), errorSource("removeRow"));
    return true;
}
