#include "clsTreeRandomIterator.h"

#include "clsTreeNode.h"

bool clsTreeRandomIterator::setCurrentNode(const QString& vsId)
{
    const std::shared_ptr<clsTreeNode> found = node(vsId);
    if (!found)
        return false;
    makeCurrent(found);
    return true;
}

void clsTreeRandomIterator::resetCurrentNodeCurrentChild()
{
    if (!msCurrentNodeKey.isEmpty())
        clearEntry(msCurrentNodeKey);
}

std::shared_ptr<IObject> clsTreeRandomIterator::step(bool vbForward)
{
    if (msRootNodeKey.isEmpty())
        return nullptr;
    if (msCurrentNodeKey.isEmpty()) {
        const std::shared_ptr<clsTreeNode> root = node(msRootNodeKey);
        if (root)
            makeCurrent(root);
        return dataOf(root);
    }
    const std::shared_ptr<clsTreeNode> current = currentNode();
    if (!current)
        return nullptr;
    ChildPosition& position = positionOf(current->getKey());
    const QString end = vbForward ? current->getLastChildKey() : current->getFirstChildKey();
    if (clsTreeNode::sameKey(position.key, end))
        return nullptr;
    std::shared_ptr<clsTreeNode> child;
    if (position.key.isEmpty()) {
        child = relative(*current, vbForward ? clsTreeNode::Link::FirstChild : clsTreeNode::Link::LastChild);
    } else if (const std::shared_ptr<clsTreeNode> last = node(position)) {
        child = relative(*last, vbForward ? clsTreeNode::Link::NextSibling : clsTreeNode::Link::PreviousSibling);
    }
    if (!child)
        return nullptr;
    record(position, child);
    return child->getData();
}
