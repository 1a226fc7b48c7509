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

std::shared_ptr<clsTreeNode> TreeIteratorBase::node(const ChildPosition& voPosition) const
{
    return moTree ? moTree->follow(voPosition.key, voPosition.place, true) : nullptr;
}

std::shared_ptr<clsTreeNode> TreeIteratorBase::currentNode() const
{
    return moTree ? moTree->follow(msCurrentNodeKey, moCurrentPlace, true) : nullptr;
}

void TreeIteratorBase::makeCurrent(const std::shared_ptr<clsTreeNode>& voNode)
{
    msCurrentNodeKey = voNode ? voNode->getKey() : QString();
    moCurrentPlace = voNode;
}

TreeIteratorBase::ChildPosition& TreeIteratorBase::positionOf(const QString& vsNodeKey)
{
    if (ChildPosition* position = moCurrentChildKeys.find(vsNodeKey))
        return *position;
    moCurrentChildKeys.add(vsNodeKey, ChildPosition{});
    return *moCurrentChildKeys.find(vsNodeKey);
}

void TreeIteratorBase::clearEntry(const QString& vsNodeKey)
{
    positionOf(vsNodeKey) = ChildPosition{};
}

void TreeIteratorBase::setEntry(const QString& vsNodeKey, const std::shared_ptr<clsTreeNode>& voChild)
{
    record(positionOf(vsNodeKey), voChild);
}

void TreeIteratorBase::record(ChildPosition& voPosition, const std::shared_ptr<clsTreeNode>& voChild)
{
    voPosition.key = voChild->getKey();
    voPosition.place = voChild;
}

std::shared_ptr<IObject> TreeIteratorBase::dataOf(const std::shared_ptr<clsTreeNode>& voNode)
{
    return voNode ? voNode->getData() : nullptr;
}
