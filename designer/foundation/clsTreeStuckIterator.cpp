#include "clsTreeStuckIterator.h"

#include "IGeneralControl.h"
#include "RaisedError.h"
#include "clsTree.h"
#include "clsTreeNode.h"

void clsTreeStuckIterator::afterReset()
{
    msCurrentStopNodeKey = msRootNodeKey;
    mbTreeHasBeenParsed = false;
}

void clsTreeStuckIterator::resetCurrentNodeCurrentChild()
{
    if (!msCurrentNodeKey.isEmpty())
        clearEntry(msCurrentNodeKey);
}

std::shared_ptr<clsTreeNode> clsTreeStuckIterator::requiredCurrentNode(const QString& vsMember) const
{
    std::shared_ptr<clsTreeNode> current = currentNode();
    if (!current)
        throw RaisedError::vb(VbError::ObjectVariableNotSet,
                              QStringLiteral("Designer.clsTreeStuckIterator.%1()").arg(vsMember));
    return current;
}

std::shared_ptr<IObject> clsTreeStuckIterator::getCurrentNode()
{
    return requiredCurrentNode(QStringLiteral("getCurrentNode"))->getData();
}

std::shared_ptr<clsTreeNode> clsTreeStuckIterator::currentChild() const
{
    const std::shared_ptr<clsTreeNode> current = currentNode();
    const ChildPosition* position = current ? moCurrentChildKeys.find(current->getKey()) : nullptr;
    return position ? node(*position) : nullptr;
}

std::shared_ptr<IObject> clsTreeStuckIterator::getCurrentNodeCurrentChild()
{
    return dataOf(currentChild());
}

qint32 clsTreeStuckIterator::getCurrentNodeNumberOfChildren()
{
    const std::shared_ptr<clsTreeNode> current = currentNode();
    return current ? current->getChildrenCount() : 0;
}

std::shared_ptr<clsTreeNode> clsTreeStuckIterator::neighbourInList(const clsTreeNode& voParent, bool vbForward) const
{
    const ChildPosition* position = moCurrentChildKeys.find(voParent.getKey());
    if (!position || position->key.isEmpty())
        return relative(voParent, vbForward ? clsTreeNode::Link::FirstChild : clsTreeNode::Link::LastChild);
    const std::shared_ptr<clsTreeNode> last = node(*position);
    return last ? relative(*last, vbForward ? clsTreeNode::Link::NextSibling : clsTreeNode::Link::PreviousSibling) : nullptr;
}

bool clsTreeStuckIterator::climbToSibling(std::shared_ptr<clsTreeNode> voFrom, bool vbForward)
{
    // A climb from outside the stop node's subtree would pass the root: there it ends,
    // like a climb that reaches the stop node. The bound guards against a parent loop.
    const qint32 bound = moTree ? moTree->getCount() : 0;
    for (qint32 level = 0; voFrom && level <= bound; ++level) {
        if (clsTreeNode::sameKey(voFrom->getKey(), msCurrentStopNodeKey))
            return false;
        const std::shared_ptr<clsTreeNode> sibling =
            relative(*voFrom, vbForward ? clsTreeNode::Link::NextSibling : clsTreeNode::Link::PreviousSibling);
        if (sibling) {
            makeCurrent(sibling);
            setEntry(voFrom->getParentKey(), sibling);
            return true;
        }
        voFrom = relative(*voFrom, clsTreeNode::Link::Parent);
    }
    return false;
}

std::shared_ptr<IObject> clsTreeStuckIterator::startAtStopNode()
{
    const std::shared_ptr<clsTreeNode> stop = node(msCurrentStopNodeKey);
    if (!stop) {
        mbTreeHasBeenParsed = true;
        return nullptr;
    }
    makeCurrent(stop);
    return stop->getData();
}

std::shared_ptr<IObject> clsTreeStuckIterator::nextInList(bool vbForward)
{
    if (msCurrentStopNodeKey.isEmpty()) {
        if (vbForward)
            mbTreeHasBeenParsed = true;
        return nullptr;
    }
    if (msCurrentNodeKey.isEmpty())
        return startAtStopNode();
    const std::shared_ptr<clsTreeNode> current = currentNode();
    if (!current) {
        mbTreeHasBeenParsed = true;
        return nullptr;
    }
    if (vbForward && mbRetrieveRootNodeAsChild && clsTreeNode::sameKey(current->getKey(), msCurrentStopNodeKey)) {
        mbRetrieveRootNodeAsChild = false; // the stop node was a list of its own
        return nullptr;
    }
    if (const std::shared_ptr<clsTreeNode> child = neighbourInList(*current, vbForward)) {
        setEntry(current->getKey(), child);
        return child->getData();
    }
    const std::shared_ptr<clsTreeNode> first = current->getChildrenCount() != 0
        ? relative(*current, clsTreeNode::Link::FirstChild) : nullptr;
    if (first) {
        if (mbStuck)
            clearEntry(current->getKey());
        else
            makeCurrent(first);
        return nullptr;
    }
    if (!climbToSibling(current, vbForward))
        mbTreeHasBeenParsed = true;
    return nullptr;
}

std::shared_ptr<IObject> clsTreeStuckIterator::getNextStraightUpChild()
{
    if (msCurrentStopNodeKey.isEmpty()) {
        mbTreeHasBeenParsed = true;
        return nullptr;
    }
    if (msCurrentNodeKey.isEmpty())
        return startAtStopNode();
    const std::shared_ptr<clsTreeNode> current = currentNode();
    if (!current) {
        mbTreeHasBeenParsed = true;
        return nullptr;
    }
    if (const std::shared_ptr<clsTreeNode> child = neighbourInList(*current, true)) {
        setEntry(current->getKey(), child);
        return child->getData();
    }
    if (mbStuck && current->getChildrenCount() != 0) {
        clearEntry(current->getKey());
    } else if (const std::shared_ptr<clsTreeNode> parent = relative(*current, clsTreeNode::Link::Parent)) {
        makeCurrent(parent);
    } else {
        mbTreeHasBeenParsed = true;
    }
    return nullptr;
}

std::shared_ptr<IObject> clsTreeStuckIterator::getNextStraightUpNode()
{
    if (msCurrentStopNodeKey.isEmpty()
        || (!msCurrentNodeKey.isEmpty() && clsTreeNode::sameKey(msCurrentNodeKey, msCurrentStopNodeKey))) {
        mbTreeHasBeenParsed = true;
        return nullptr;
    }
    if (msCurrentNodeKey.isEmpty())
        return startAtStopNode();
    const std::shared_ptr<clsTreeNode> current = currentNode();
    const std::shared_ptr<clsTreeNode> parent = current ? relative(*current, clsTreeNode::Link::Parent) : nullptr;
    if (!parent) {
        mbTreeHasBeenParsed = true;
        return nullptr;
    }
    makeCurrent(parent);
    return parent->getData();
}

bool clsTreeStuckIterator::setChildParentAsCurrentNode(const QString& vsId)
{
    const std::shared_ptr<clsTreeNode> child = node(vsId);
    const std::shared_ptr<clsTreeNode> parent = child ? relative(*child, clsTreeNode::Link::Parent) : nullptr;
    if (!parent)
        return false;
    makeCurrent(parent);
    return true;
}

bool clsTreeStuckIterator::setCurrentChild(const QString& vsId)
{
    if (setChildParentAsCurrentNode(vsId))
        setEntry(msCurrentNodeKey, node(vsId));
    return true;
}

bool clsTreeStuckIterator::setCurrentNode(const QString& vsId, bool vbSetTreeParsedIfValueEmpty)
{
    const std::shared_ptr<clsTreeNode> found = node(vsId);
    if (!found) {
        if (vbSetTreeParsedIfValueEmpty)
            mbTreeHasBeenParsed = true;
        return false;
    }
    makeCurrent(found);
    return true;
}

bool clsTreeStuckIterator::setCurrentNodeCurrentChild(const QString& vsId)
{
    const std::shared_ptr<clsTreeNode> current = currentNode();
    const std::shared_ptr<clsTreeNode> child = node(vsId);
    if (!current || !child || !clsTreeNode::sameKey(child->getParentKey(), current->getKey()))
        return false;
    setEntry(current->getKey(), child);
    mbTreeHasBeenParsed = false;
    return true;
}

std::shared_ptr<IObject> clsTreeStuckIterator::setCurrentNodeCurrentChildAsNextSibling(const QString& vsId)
{
    return setCurrentNodeCurrentChild(vsId) ? getNextChild() : nullptr;
}

void clsTreeStuckIterator::setCurrentNodeNextSiblingAsCurrentNode()
{
    if (!climbToSibling(currentNode(), true)) {
        msCurrentNodeKey = msCurrentStopNodeKey;
        mbTreeHasBeenParsed = true;
    }
}

bool clsTreeStuckIterator::getUseNodeForCurrentChild()
{
    const std::shared_ptr<clsTreeNode> child = currentChild();
    return child && child->getUseNode();
}

void clsTreeStuckIterator::setUseNodeForCurrentChild(bool vbValue)
{
    if (const std::shared_ptr<clsTreeNode> child = currentChild())
        child->setUseNode(vbValue);
}

void clsTreeStuckIterator::setUseNodeForCurrentParent(bool vbValue)
{
    const std::shared_ptr<IObject> data = requiredCurrentNode(QStringLiteral("setUseNodeForCurrentParent"))->getData();
    const auto control = std::dynamic_pointer_cast<IGeneralControl>(data);
    if (!control)
        return;
    if (const std::shared_ptr<clsTreeNode> controlNode = node(control->getId()))
        controlNode->setUseNode(vbValue);
}

void clsTreeStuckIterator::setUseStopNode(bool vbValue)
{
    mbUseStopNode = vbValue;
    msCurrentStopNodeKey = vbValue && !msCurrentNodeKey.isEmpty() ? msCurrentNodeKey : msRootNodeKey;
}
