#include "clsTreeRandomIterator.h"

#include "clsTreeNode.h"

bool clsTreeRandomIterator::setCurrentNode(const QString& vsId)
{
    const std::shared_ptr<clsTreeNode> found = node(vsId);
    if (!found)
        return false;
    msCurrentNodeKey = found->getKey();
    return true;
}

void clsTreeRandomIterator::resetCurrentNodeCurrentChild()
{
    if (!msCurrentNodeKey.isEmpty())
        setEntry(msCurrentNodeKey, QString());
}

std::shared_ptr<IObject> clsTreeRandomIterator::step(bool vbForward)
{
    if (msRootNodeKey.isEmpty())
        return nullptr;
    if (msCurrentNodeKey.isEmpty()) {
        const std::shared_ptr<clsTreeNode> root = node(msRootNodeKey);
        if (root)
            msCurrentNodeKey = root->getKey();
        return dataOf(root);
    }
    const std::shared_ptr<clsTreeNode> current = currentNode();
    if (!current)
        return nullptr;
    const QString position = entry(current->getKey());
    const QString end = vbForward ? current->getLastChildKey() : current->getFirstChildKey();
    if (clsTreeNode::sameKey(position, end))
        return nullptr;
    std::shared_ptr<clsTreeNode> child;
    if (position.isEmpty()) {
        child = relative(*current, vbForward ? clsTreeNode::Link::FirstChild : clsTreeNode::Link::LastChild);
    } else if (const std::shared_ptr<clsTreeNode> last = node(position)) {
        child = relative(*last, vbForward ? clsTreeNode::Link::NextSibling : clsTreeNode::Link::PreviousSibling);
    }
    if (!child)
        return nullptr;
    setEntry(current->getKey(), child->getKey());
    return child->getData();
}
