#include "ControlValues.h"

#include "clsTree.h"
#include "clsTreeNode.h"

std::shared_ptr<IGeneralControl> ControlValues::inTree(const clsTree& tree, const QString& key)
{
    auto node = tree.item(key);
    return node ? control(node->getData()) : nullptr;
}
