#include "clsTreeNode.h"

#include "IListenerTreeNode.h"
#include "RaisedError.h"
#include "clsEventTree.h"
#include "clsTree.h"

#include <vector>

namespace {
const QString kSource = QStringLiteral("Designer.clsTreeNode");
const QString kSetChildrenCountSource = QStringLiteral("Designer.clsTreeNode.setChildrenCount()");
}

bool clsTreeNode::sameKey(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0; // as the store compares keys
}

const QString& clsTreeNode::linkKey(Link vLink) const
{
    switch (vLink) {
    case Link::Parent: return msParentKey;
    case Link::FirstChild: return msFirstChildKey;
    case Link::LastChild: return msLastChildKey;
    case Link::NextSibling: return msNextSiblingKey;
    case Link::PreviousSibling: break;
    }
    return msPreviousSiblingKey;
}

std::shared_ptr<clsTreeNode> clsTreeNode::relative(Link vLink, const clsTree& voTree) const
{
    return voTree.follow(linkKey(vLink), moHints[static_cast<int>(vLink)], true);
}

std::shared_ptr<clsTreeNode> clsTreeNode::linked(Link vLink, const clsTree& voTree) const
{
    return voTree.follow(linkKey(vLink), moHints[static_cast<int>(vLink)], false);
}

void clsTreeNode::init(const QString& vsKey)
{
    setKey(vsKey);
}

bool clsTreeNode::addChild(const std::shared_ptr<clsTreeNode>& voChild, clsTree& voTree)
{
    if (!voChild)
        return false;
    std::shared_ptr<clsTreeNode> last;
    if (!msLastChildKey.isEmpty()) {
        last = linked(Link::LastChild, voTree);
        if (!last)
            return false;
    }
    voChild->msParentKey = msKey;
    if (last) {
        last->msNextSiblingKey = voChild->msKey;
        voChild->msPreviousSiblingKey = last->msKey;
    } else {
        msFirstChildKey = voChild->msKey;
        msCurrentChildKey = voChild->msKey;
    }
    msLastChildKey = voChild->msKey;
    increaseChildrenCount();
    return true;
}

bool clsTreeNode::addSibling(const std::shared_ptr<clsTreeNode>& voNewNode, clsTree& voTree, qint32 vRelationship)
{
    if (!voNewNode || msParentKey.isEmpty())
        return false; // the root has no siblings
    const std::shared_ptr<clsTreeNode> parent = linked(Link::Parent, voTree);
    if (!parent)
        return false;
    if (vRelationship == 2 && sameKey(parent->msLastChildKey, msKey))
        vRelationship = 1;
    else if (vRelationship == 3 && sameKey(parent->msFirstChildKey, msKey))
        vRelationship = 0;

    std::shared_ptr<clsTreeNode> neighbour;
    switch (vRelationship) {
    case 0: neighbour = parent->linked(Link::FirstChild, voTree); break;
    case 1: neighbour = parent->linked(Link::LastChild, voTree); break;
    case 2: neighbour = linked(Link::NextSibling, voTree); break;
    case 3: neighbour = linked(Link::PreviousSibling, voTree); break;
    default: return false;
    }
    if (!neighbour)
        return false;

    clsTreeNode& added = *voNewNode;
    added.msParentKey = msParentKey;
    switch (vRelationship) {
    case 0:
        neighbour->msPreviousSiblingKey = added.msKey;
        added.msNextSiblingKey = neighbour->msKey;
        parent->msFirstChildKey = added.msKey;
        break;
    case 1:
        neighbour->msNextSiblingKey = added.msKey;
        added.msPreviousSiblingKey = neighbour->msKey;
        parent->msLastChildKey = added.msKey;
        break;
    case 2:
        added.msNextSiblingKey = neighbour->msKey;
        added.msPreviousSiblingKey = msKey;
        msNextSiblingKey = added.msKey;
        neighbour->msPreviousSiblingKey = added.msKey;
        break;
    case 3:
        added.msNextSiblingKey = msKey;
        added.msPreviousSiblingKey = neighbour->msKey;
        msPreviousSiblingKey = added.msKey;
        neighbour->msNextSiblingKey = added.msKey;
        break;
    }
    parent->increaseChildrenCount();
    return true;
}

void clsTreeNode::decreaseChildrenCount()
{
    if (mlChildrenCount != 0)
        setChildrenCount(mlChildrenCount - 1);
}

void clsTreeNode::increaseChildrenCount()
{
    setChildrenCount(mlChildrenCount + 1);
}

void clsTreeNode::removeChildrenAndMySelf(clsTree& voTree)
{
    // Post-order over the links without recursion: the stack holds the nodes whose children
    // are being removed, so its depth is the nesting depth, never the length of a chain.
    // Links written directly by callers may form loops; the depth bound and the store lookups
    // (a removed node is no longer found) keep the walk finite.
    const std::shared_ptr<clsTreeNode> self = weak_from_this().lock();
    if (!self)
        return;
    std::vector<std::shared_ptr<clsTreeNode>> parents;
    std::shared_ptr<clsTreeNode> node = self;
    while (node) {
        while (node->mlChildrenCount != 0 && static_cast<qsizetype>(parents.size()) < voTree.getCount()) {
            node->msCurrentChildKey = node->msFirstChildKey;
            std::shared_ptr<clsTreeNode> child = node->linked(Link::FirstChild, voTree);
            if (!child)
                break;
            parents.push_back(std::move(node));
            node = std::move(child);
        }
        node->leaveTree(voTree);
        std::shared_ptr<clsTreeNode> next = node->linked(Link::NextSibling, voTree);
        while (!next && !parents.empty()) {
            node = std::move(parents.back());
            parents.pop_back();
            node->leaveTree(voTree);
            next = node->linked(Link::NextSibling, voTree);
        }
        node = std::move(next);
    }
}

void clsTreeNode::removeMySelf(clsTree& voTree)
{
    const std::shared_ptr<clsTreeNode> self = weak_from_this().lock();
    if (!self)
        return;
    if (!msParentKey.isEmpty()) {
        const std::shared_ptr<clsTreeNode> parent = linked(Link::Parent, voTree);
        const std::shared_ptr<clsTreeNode> previous = linked(Link::PreviousSibling, voTree);
        const std::shared_ptr<clsTreeNode> next = linked(Link::NextSibling, voTree);
        if (previous && next) {
            previous->msNextSiblingKey = next->msKey;
            next->msPreviousSiblingKey = previous->msKey;
        } else if (previous) {
            previous->msNextSiblingKey.clear();
            if (parent)
                parent->msLastChildKey = previous->msKey;
        } else if (next) {
            next->msPreviousSiblingKey.clear();
            if (parent)
                parent->msFirstChildKey = next->msKey;
        }
        msNextSiblingKey.clear();
        msPreviousSiblingKey.clear();
        if (parent)
            parent->decreaseChildrenCount();
    }
    removeChildrenAndMySelf(voTree);
}

void clsTreeNode::setChildrenCount(qint32 vlValue)
{
    if (vlValue < 0)
        throw RaisedError(interfaceError(1000), kSetChildrenCountSource, kSetChildrenCountSource);
    mlChildrenCount = vlValue;
    if (vlValue == 0) {
        msCurrentChildKey.clear();
        msFirstChildKey.clear();
        msLastChildKey.clear();
    }
}

void clsTreeNode::setNextSiblingKey(const QString& vsValue)
{
    refuseOwnKey(vsValue);
    msNextSiblingKey = vsValue;
}

void clsTreeNode::setPreviousSiblingKey(const QString& vsValue)
{
    refuseOwnKey(vsValue);
    msPreviousSiblingKey = vsValue;
}

void clsTreeNode::refuseOwnKey(const QString& vsValue) const
{
    if (sameKey(vsValue, msKey))
        throw RaisedError(interfaceError(1000), kSource);
}

void clsTreeNode::dispatchDeletingMySelf(const std::shared_ptr<clsEventTree>& voEvent)
{
    if (moListener)
        moListener->deletingMySelf(voEvent);
}

void clsTreeNode::leaveTree(clsTree& voTree)
{
    if (!voTree.removeFromStore(*this, msKey))
        return; // met twice through links that loop
    auto event = std::make_shared<clsEventTree>();
    event->init(msKey, moData);
    try {
        dispatchDeletingMySelf(event);
    } catch (...) {
        // The tree reports its listeners' failures itself; nothing may stop the removal.
    }
    moListener = nullptr; // the node belongs to no tree any more
}
