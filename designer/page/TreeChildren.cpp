#include "TreeChildren.h"

#include "ControlValues.h"
#include "IGeneralControl.h"
#include "clsTree.h"
#include "clsTreeNode.h"

namespace {
// Along the nodes' hinted links: no lookup by key for each step. Bounded by the node count,
// so a broken chain cannot loop.
template <typename Take>
void walkChildren(const clsTree& tree, const clsTreeNode& parent, Take take)
{
    auto node = parent.relative(clsTreeNode::Link::FirstChild, tree);
    for (qint32 steps = 0; node && steps < tree.getCount(); ++steps) {
        auto next = node->relative(clsTreeNode::Link::NextSibling, tree);
        if (auto c = ControlValues::control(node->getData()))
            take(std::move(c), std::move(node));
        node = std::move(next);
    }
}
} // namespace

std::vector<std::shared_ptr<IGeneralControl>> childrenOf(const clsTree& tree, const QString& parentKey)
{
    std::vector<std::shared_ptr<IGeneralControl>> children;
    if (auto parent = tree.item(parentKey))
        walkChildren(tree, *parent,
                     [&](std::shared_ptr<IGeneralControl> c, std::shared_ptr<clsTreeNode>) { children.push_back(std::move(c)); });
    return children;
}

std::vector<TreeChild> childNodesOf(const clsTree& tree, const clsTreeNode& parent)
{
    std::vector<TreeChild> children;
    walkChildren(tree, parent, [&](std::shared_ptr<IGeneralControl> c, std::shared_ptr<clsTreeNode> node) {
        children.push_back({std::move(c), std::move(node)});
    });
    return children;
}

QStringList childIdsOf(const clsTree& tree, const QString& parentKey)
{
    QStringList ids;
    for (const auto& child : childrenOf(tree, parentKey))
        ids << child->getId();
    return ids;
}
