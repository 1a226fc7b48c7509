#include "TreeIteratorBase.h"

#include "RaisedError.h"
#include "clsTree.h"
#include "clsTreeNode.h"

namespace {
const QString kInitSource = QStringLiteral("Designer.clsTreeIterator.init()");
const QString kRootSource = QStringLiteral("Designer.clsTreeIterator.setRootNodeKey()");
}

bool TreeIteratorBase::init(const std::shared_ptr<clsTree>& voTree)
{
    moTree = voTree;
    if (!moTree)
        throw RaisedError(interfaceError(5600), kInitSource, mbInitErrorDescribed ? kInitSource : QString());
    if (moTree->getCount() <= 0)
        return false;
    reset();
    return true;
}

void TreeIteratorBase::reset()
{
    if (!moTree)
        return;
    mlCount = moTree->getCount();
    // Every node's position starts empty; an absent entry answers empty, so the map is
    // filled as the walk goes instead of with every node here.
    moCurrentChildKeys.clear();
    beforeRootKey();
    const std::shared_ptr<clsTreeNode> root = moTree->getRootNode();
    if (!root)
        throw RaisedError(interfaceError(5601), kRootSource);
    msRootNodeKey = root->getKey();
    msCurrentNodeKey.clear();
    afterReset();
}

std::shared_ptr<clsTreeNode> TreeIteratorBase::node(const QString& vsKey) const
{
    return moTree && !vsKey.isEmpty() ? moTree->item(vsKey) : nullptr;
}

QString TreeIteratorBase::entry(const QString& vsNodeKey) const
{
    return moCurrentChildKeys.value(vsNodeKey);
}

void TreeIteratorBase::setEntry(const QString& vsNodeKey, const QString& vsChildKey)
{
    if (!moCurrentChildKeys.replace(vsNodeKey, vsChildKey))
        moCurrentChildKeys.add(vsNodeKey, vsChildKey);
}

std::shared_ptr<IObject> TreeIteratorBase::dataOf(const std::shared_ptr<clsTreeNode>& voNode)
{
    return voNode ? voNode->getData() : nullptr;
}
