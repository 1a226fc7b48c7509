#include "TreeChildren.h"

#include "ControlValues.h"
#include "IGeneralControl.h"
#include "clsTree.h"
#include "clsTreeNode.h"

std::vector<std::shared_ptr<IGeneralControl>> childrenOf(const clsTree& tree, const QString& parentKey)
{
    std::vector<std::shared_ptr<IGeneralControl>> children;
    auto parent = tree.item(parentKey);
    if (!parent)
        return children;
    // Bounded by the node count, so a broken chain cannot loop.
    QString key = parent->getFirstChildKey();
    for (qint32 steps = 0; !key.isEmpty() && steps < tree.getCount(); ++steps) {
        auto node = tree.item(key);
        if (!node)
            break;
        if (auto c = ControlValues::control(node->getData()))
            children.push_back(c);
        key = node->getNextSiblingKey();
    }
    return children;
}

QStringList childIdsOf(const clsTree& tree, const QString& parentKey)
{
    QStringList ids;
    for (const auto& child : childrenOf(tree, parentKey))
        ids << child->getId();
    return ids;
}
