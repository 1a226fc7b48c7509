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
    // Along the nodes' hinted links: no lookup by key for each step. Bounded by the node
    // count, so a broken chain cannot loop.
    auto node = parent->relative(clsTreeNode::Link::FirstChild, tree);
    for (qint32 steps = 0; node && steps < tree.getCount(); ++steps) {
        if (auto c = ControlValues::control(node->getData()))
            children.push_back(c);
        node = node->relative(clsTreeNode::Link::NextSibling, tree);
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
