#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class IGeneralControl;
class clsTree;
class clsTreeNode;

// A control under a node, with the node that holds it.
struct TreeChild {
    std::shared_ptr<IGeneralControl> control;
    std::shared_ptr<clsTreeNode> node;
};

// The controls under a tree node, in sibling order; empty for an unknown key.
std::vector<std::shared_ptr<IGeneralControl>> childrenOf(const clsTree& tree, const QString& parentKey);
// The same under a node already found.
std::vector<TreeChild> childNodesOf(const clsTree& tree, const clsTreeNode& parent);
// Their ids, in the same order.
QStringList childIdsOf(const clsTree& tree, const QString& parentKey);
