#include "clsTreeForwardIterator.h"

#include "clsTreeNode.h"

void clsTreeForwardIterator::afterReset()
{
    moCurrentNode.reset();
    msCurrentStopNodeKey = msRootNodeKey;
    mbTreeHasBeenParsed = false;
}

void clsTreeForwardIterator::makeCurrent(const std::shared_ptr<clsTreeNode>& voNode)
{
    moCurrentNode = voNode;
    TreeIteratorBase::makeCurrent(voNode);
}

std::shared_ptr<IObject> clsTreeForwardIterator::getCurrentNode()
{
    return dataOf(current());
}

bool clsTreeForwardIterator::setCurrentNode(const QString& vsId)
{
    const std::shared_ptr<clsTreeNode> found = node(vsId);
    if (!found)
        return false;
    makeCurrent(found);
    return true;
}

void clsTreeForwardIterator::setCurrentNodeKeyToRootNode()
{
    makeCurrent(node(msRootNodeKey));
}

bool clsTreeForwardIterator::getUseNodeForCurrentNode()
{
    return current() && current()->getUseNode();
}

void clsTreeForwardIterator::setUseNodeForCurrentNode(bool vbValue)
{
    if (current())
        current()->setUseNode(vbValue);
}

void clsTreeForwardIterator::setUseStopNode(bool vbValue, bool vbGetCurrentStopNode)
{
    mbUseStopNode = vbValue;
    msCurrentStopNodeKey = vbValue && !msCurrentNodeKey.isEmpty() ? msCurrentNodeKey : msRootNodeKey;
    if (vbGetCurrentStopNode)
        makeCurrent(nullptr);
}

std::shared_ptr<IObject> clsTreeForwardIterator::endOfWalk()
{
    mbTreeHasBeenParsed = true;
    return nullptr;
}

std::shared_ptr<IObject> clsTreeForwardIterator::handOut(const std::shared_ptr<clsTreeNode>& voNode)
{
    makeCurrent(voNode);
    return voNode->getData();
}

std::shared_ptr<clsTreeNode> clsTreeForwardIterator::pickChild(const clsTreeNode& k)
{
    if (mbMoveSideways) {
        mbMoveSideways = false;
        return nullptr;
    }
    // Looked up, not made: a leaf, met once, needs no entry.
    const ChildPosition* position = moCurrentChildKeys.find(k.getKey());
    const QString c = position ? position->key : QString();
    if (clsTreeNode::sameKey(c, k.getLastChildKey()))
        return nullptr;
    const std::shared_ptr<clsTreeNode> child =
        c.isEmpty() ? relative(k, clsTreeNode::Link::FirstChild) : node(*position);
    if (child)
        setEntry(k.getKey(), child);
    return child;
}

std::shared_ptr<IObject> clsTreeForwardIterator::getNextNode()
{
    // An ended walk stays ended until a reset, even where the current node's list was left
    // part-way (a move sideways from the stop node).
    if (msRootNodeKey.isEmpty() || mbTreeHasBeenParsed)
        return endOfWalk();
    const QString stop = msCurrentStopNodeKey.isEmpty() ? msRootNodeKey : msCurrentStopNodeKey;
    if (!current()) {
        const std::shared_ptr<clsTreeNode> stopNode = node(stop);
        return stopNode ? handOut(stopNode) : endOfWalk();
    }
    std::shared_ptr<clsTreeNode> k = current();
    // Each pass climbs one level; the bound only guards against a parent loop written
    // through the node setters.
    for (qint32 level = 0; k && level <= mlCount; ++level) {
        if (const std::shared_ptr<clsTreeNode> child = pickChild(*k))
            return handOut(child);
        if (clsTreeNode::sameKey(k->getKey(), stop))
            return endOfWalk();
        if (const std::shared_ptr<clsTreeNode> sibling = relative(*k, clsTreeNode::Link::NextSibling)) {
            setEntry(k->getParentKey(), sibling);
            return handOut(sibling);
        }
        const QString above = k->getParentKey().isEmpty() ? stop : k->getParentKey();
        if (clsTreeNode::sameKey(above, stop))
            return endOfWalk();
        k = k->getParentKey().isEmpty() ? node(above) : relative(*k, clsTreeNode::Link::Parent);
    }
    return endOfWalk();
}
