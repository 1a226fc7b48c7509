#include "clsTreeNode.h"

#include "IListenerTreeNode.h"
#include "RaisedError.h"
#include "clsEventTree.h"
#include "clsTree.h"

#include <atomic>
#include <vector>

namespace {
const QString kSource = QStringLiteral("Designer.clsTreeNode");
const QString kSetChildrenCountSource = QStringLiteral("Designer.clsTreeNode.setChildrenCount()");

// One sequence for every node, so a node made where another was freed never answers its
// revision. A thread takes its numbers from the shared count in runs: a template that is
// read draws two or three for each control.
quint64 nextRevision()
{
    constexpr quint64 run = 1024;
    static std::atomic<quint64> taken{0};
    thread_local quint64 next = 0;
    thread_local quint64 end = 0;
    if (next == end) {
        next = taken.fetch_add(run, std::memory_order_relaxed) + 1;
        end = next + run;
    }
    return next++;
}
}

clsTreeNode::clsTreeNode() : mlChildrenRevision(nextRevision()) {}

void clsTreeNode::childrenChanged()
{
    mlChildrenRevision = nextRevision();
}

void clsTreeNode::setFirstChildKey(const QString& vsValue)
{
    msFirstChildKey = vsValue;
    childrenChanged();
}

void clsTreeNode::setLastChildKey(const QString& vsValue)
{
    msLastChildKey = vsValue;
    childrenChanged();
}

bool clsTreeNode::sameKey(const QString& a, const QString& b)
{
    // As the store compares keys; keys copied from one another share their text.
    return (a.constData() == b.constData() && a.size() == b.size()) || a.compare(b, Qt::CaseInsensitive) == 0;
}

inline const QString& clsTreeNode::linkKey(Link vLink) const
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

void clsTreeNode::pointAt(Link vLink, clsTreeNode& voNode)
{
    linkKey(vLink) = voNode.msKey;
    remember(vLink, voNode);
    if (vLink == Link::FirstChild || vLink == Link::LastChild)
        childrenChanged();
}

inline void clsTreeNode::remember(Link vLink, clsTreeNode& voNode) const
{
    moHints[static_cast<int>(vLink)] = voNode.weak_from_this();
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
    voChild->pointAt(Link::Parent, *this);
    if (last) {
        last->pointAt(Link::NextSibling, *voChild);
        voChild->pointAt(Link::PreviousSibling, *last);
    } else {
        pointAt(Link::FirstChild, *voChild);
        msCurrentChildKey = voChild->msKey;
    }
    pointAt(Link::LastChild, *voChild);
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
    added.msParentKey = msParentKey; // as this node names the parent
    added.remember(Link::Parent, *parent);
    switch (vRelationship) {
    case 0:
        neighbour->pointAt(Link::PreviousSibling, added);
        added.pointAt(Link::NextSibling, *neighbour);
        parent->pointAt(Link::FirstChild, added);
        break;
    case 1:
        neighbour->pointAt(Link::NextSibling, added);
        added.pointAt(Link::PreviousSibling, *neighbour);
        parent->pointAt(Link::LastChild, added);
        break;
    case 2:
        added.pointAt(Link::NextSibling, *neighbour);
        added.pointAt(Link::PreviousSibling, *this);
        pointAt(Link::NextSibling, added);
        neighbour->pointAt(Link::PreviousSibling, added);
        break;
    case 3:
        added.pointAt(Link::NextSibling, *this);
        added.pointAt(Link::PreviousSibling, *neighbour);
        pointAt(Link::PreviousSibling, added);
        neighbour->pointAt(Link::NextSibling, added);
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
        // Most nodes leave before their next sibling: its place in the store is fetched
        // while this one's removal and events go on, as the store's places lie apart.
        voTree.prefetchKey(node->msNextSiblingKey);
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
    childrenChanged();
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
