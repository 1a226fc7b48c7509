#include "clsTree.h"

#include "CaseBlindIndex.h"
#include "ErrorHandling.h"
#include "IGeneralControl.h"
#include "IListenerTree.h"
#include "LogCategories.h"
#include "RaisedError.h"
#include "SlabArena.h"
#include "TrimSpaces.h"
#include "clsEventTree.h"
#include "clsTreeForwardIterator.h"
#include "clsTreeNode.h"
#include "clsTreeRandomIterator.h"
#include "clsTreeStuckIterator.h"
#include "frmLog.h"

#include <algorithm>

namespace {
const QString kCopyAllTreeSource = QStringLiteral("Designer.clsTree.copyAllTree()");
const QString kCopySubTreeSource = QStringLiteral("Designer.clsTree.copySubTreeWithNewTopNodeData()");
const QString kDispatchSource = QStringLiteral("Designer.clsTree.dispatchNodeDeleted()");

// Keys copied from one another share their text, which spares reading it; others are
// compared in place, not through the library's three-way comparison.
bool sameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || std::equal(a.cbegin(), a.cend(), b.cbegin()));
}

// Whether trimBlanks would leave nothing, told without a copy of the text.
bool onlyBlanks(const QString& vsValue)
{
    return std::all_of(vsValue.cbegin(), vsValue.cend(), [](QChar c) { return c == u' '; });
}
}

clsTree::~clsTree()
{
    moTreeListener = nullptr;
    moTreeListener2 = nullptr;
    removeAllNodes();
}

QString clsTree::trimBlanks(const QString& vsValue)
{
    return trimSpaces(vsValue);
}

bool clsTree::addNode(const std::shared_ptr<IObject>& vvntData, const QString& vsKey, const QString& vsRelative,
                      qint32 vRelationship)
{
    // A node without data would end every iterator's list early: refused like a bad link.
    if (!vvntData)
        return false;
    const QString key = trimBlanks(vsKey);
    // A read's nodes are carved from its arena, beside its controls.
    auto node = makeSharedInArena<clsTreeNode>();
    node->init(key);
    node->addListenerTreeNode(this);
    if (!addToStore(key, node))
        return false;
    node->setData(vvntData);
    if (m_store.count() == 1) {
        setRootNodeKey(key);
        return true;
    }
    if (!linkNewNode(node, vsRelative, vRelationship)) {
        removeFromStore(*node, key); // an unlinked node would block its key and count as a node
        return false;
    }
    return true;
}

bool clsTree::linkNewNode(const std::shared_ptr<clsTreeNode>& voNode, const QString& vsRelative, qint32 vRelationship)
{
    if (sameText(vsRelative, msRootNodeKey)) {
        const std::shared_ptr<clsTreeNode> root = follow(msRootNodeKey, moRelativeHint, false);
        return root && root != voNode && root->addChild(voNode, *this);
    }
    if (onlyBlanks(vsRelative))
        return false;
    const std::shared_ptr<clsTreeNode> relative = follow(vsRelative, moRelativeHint, false);
    if (!relative || relative == voNode)
        return false;
    if (vRelationship == 4)
        return relative->addChild(voNode, *this);
    return relative->addSibling(voNode, *this, vRelationship);
}

bool clsTree::copyAllTree(const std::shared_ptr<clsTree>& voOldTree)
{
    removeAllNodes();
    try {
        if (!voOldTree)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, kCopyAllTreeSource);
        setRootNodeKey(voOldTree->msRootNodeKey);
        const qint32 count = voOldTree->getCount();
        m_store.reserve(count);
        std::shared_ptr<clsTreeNode> next = count > 0 ? voOldTree->item(1) : nullptr;
        for (qint32 position = 1; position <= count; ++position) {
            const std::shared_ptr<clsTreeNode> old = std::move(next);
            // The next node's place in this store is fetched while this one is copied.
            if (position < count) {
                next = voOldTree->item(position + 1);
                prefetchKey(next->getKey());
            }
            const std::shared_ptr<IObject> data = old->getData();
            addCopyOf(*old, data ? data->generateCopy(-1) : nullptr, old->getUseNode());
        }
    } catch (...) {
        const RaisedError failure = RaisedError::current(kCopyAllTreeSource);
        removeAllNodes();
        throw failure;
    }
    return true;
}

bool clsTree::buildTreeOfCopies(const std::shared_ptr<clsTree>& voOriginalTree,
                                const std::shared_ptr<IGeneralControl>& voTopControl, bool vbCopyOriginalUseNodeValue,
                                bool vbNewUseNodeValue)
{
    return buildSubtree(voOriginalTree, voTopControl, true, vbCopyOriginalUseNodeValue, vbNewUseNodeValue);
}

bool clsTree::buildTreeOfReferences(const std::shared_ptr<clsTree>& voOriginalTree,
                                    const std::shared_ptr<IGeneralControl>& voTopControl,
                                    bool vbCopyOriginalUseNodeValue, bool vbNewUseNodeValue)
{
    return buildSubtree(voOriginalTree, voTopControl, false, vbCopyOriginalUseNodeValue, vbNewUseNodeValue);
}

bool clsTree::buildSubtree(const std::shared_ptr<clsTree>& voOriginalTree,
                           const std::shared_ptr<IGeneralControl>& voTopControl, bool vbCopyData,
                           bool vbCopyOriginalUseNodeValue, bool vbNewUseNodeValue)
{
    removeAllNodes();
    try {
        if (!voOriginalTree || !voTopControl)
            return false;
        const QString topId = voTopControl->getId();
        setRootNodeKey(topId);
        copySubtree(*voOriginalTree, topId, vbCopyData,
                    vbCopyOriginalUseNodeValue ? std::nullopt : std::optional<bool>(vbNewUseNodeValue));
        return true;
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTree.buildSubtree");
        removeAllNodes(); // half a copy would pass for a whole one
        return false;
    }
}

bool clsTree::copySubTreeWithNewTopNodeData(const std::shared_ptr<clsTree>& voOldTree,
                                            const std::shared_ptr<IObject>& voOldTopData,
                                            const std::shared_ptr<IObject>& voNewTopData)
{
    removeAllNodes();
    try {
        const auto oldTop = std::dynamic_pointer_cast<IGeneralControl>(voOldTopData);
        const auto newTop = std::dynamic_pointer_cast<IGeneralControl>(voNewTopData);
        if (!voOldTree || !oldTop || !newTop)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, kCopySubTreeSource);
        const QString topId = oldTop->getId();
        setRootNodeKey(topId);
        copySubtree(*voOldTree, topId, true, std::nullopt);
        const std::shared_ptr<clsTreeNode> top = item(newTop->getId());
        if (!top)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, kCopySubTreeSource);
        top->setData(voNewTopData);
    } catch (...) {
        const RaisedError failure = RaisedError::current(kCopySubTreeSource);
        removeAllNodes();
        throw failure;
    }
    return true;
}

void clsTree::copySubtree(clsTree& voOriginal, const QString& vsTopId, bool vbCopyData,
                          std::optional<bool> vbNewUseNode)
{
    const auto walk = std::dynamic_pointer_cast<clsTreeForwardIterator>(voOriginal.newTreeIterator(0));
    // A top control that is not in the tree would make the walk cover the whole tree.
    if (!walk || !walk->setCurrentNode(vsTopId))
        throw RaisedError::vb(VbError::ObjectVariableNotSet);
    walk->setUseStopNode(true, true);
    if (clsTreeNode::sameKey(vsTopId, voOriginal.getRootNodeKey()))
        m_store.reserve(voOriginal.getCount()); // the whole tree: its size is known
    for (;;) {
        const std::shared_ptr<IObject> data = walk->getNextNode();
        if (walk->getTreeHasBeenParsed())
            break;
        const std::shared_ptr<clsTreeNode>& old = walk->current();
        if (!data || !old)
            throw RaisedError::vb(VbError::ObjectVariableNotSet);
        addCopyOf(*old, vbCopyData ? data->generateCopy(-1) : data, vbNewUseNode.value_or(old->getUseNode()));
        // The walk goes down to a first child, else on to the next sibling: that key's place
        // in this store is fetched while the walk and the copy of its data go on.
        prefetchKey(old->getFirstChildKey().isEmpty() ? old->getNextSiblingKey() : old->getFirstChildKey());
    }
}

void clsTree::addCopyOf(const clsTreeNode& voOld, const std::shared_ptr<IObject>& voData, bool vbUseNode)
{
    auto node = std::make_shared<clsTreeNode>();
    node->init(voOld.getKey());
    node->setChildrenCount(voOld.getChildrenCount());
    node->setCurrentChildKey(voOld.getCurrentChildKey());
    node->setFirstChildKey(voOld.getFirstChildKey());
    node->setLastChildKey(voOld.getLastChildKey());
    node->setNextSiblingKey(voOld.getNextSiblingKey());
    node->setParentKey(voOld.getParentKey());
    node->setPreviousSiblingKey(voOld.getPreviousSiblingKey());
    node->setUseNode(vbUseNode);
    node->setData(voData);
    if (!addToStore(node->getKey(), node))
        throw RaisedError::vb(VbError::InvalidProcedureCall);
}

std::shared_ptr<clsTreeNode> clsTree::item(const QString& vsKey) const
{
    return hasOuterSpace(vsKey) ? nodeAt(trimBlanks(vsKey)) : nodeAt(vsKey);
}

void clsTree::prefetchNodes() const
{
    for (qint32 position = 1; position <= getCount(); ++position) {
        const clsTreeNode& node = **m_store.at(position);
        __builtin_prefetch(&node.mpStore);
        __builtin_prefetch(&node.moData);
        __builtin_prefetch(&node.msNextSiblingKey);
        __builtin_prefetch(&node.moHints[static_cast<int>(clsTreeNode::Link::NextSibling)]);
    }
}

bool clsTree::holdsUnder(const clsTreeNode& voNode, const QString& vsKey) const
{
    return !vsKey.isEmpty() && voNode.mpStore == this && sameText(voNode.msStoreKey, vsKey);
}

// Out of line, the prefetch in its own body: a compiler that takes a prefetch for no effect
// drops a call it sees does nothing else.
void clsTree::prefetchKey(quint32 vKeyHash, FetchStep vStep) const
{
    if (const void* place = m_store.placeOf(vKeyHash, vStep))
        __builtin_prefetch(place);
}

void clsTree::prefetchKey(const QString& vsKey) const
{
    if (!vsKey.isEmpty())
        prefetchKey(CaseBlindIndex::hashOf(vsKey), FetchStep::Slot);
}

bool clsTree::contains(const QString& vsKey) const
{
    const auto held = [this](const QString& key) { return !key.isEmpty() && m_store.contains(key); };
    return hasOuterSpace(vsKey) ? held(trimBlanks(vsKey)) : held(vsKey);
}

std::shared_ptr<clsTreeNode> clsTree::item(qint32 vlPosition) const
{
    const std::shared_ptr<clsTreeNode>* node = m_store.at(vlPosition);
    return node ? *node : nullptr;
}

std::shared_ptr<clsTreeNode> clsTree::nodeAt(const QString& vsKey) const
{
    if (vsKey.isEmpty())
        return nullptr;
    const std::shared_ptr<clsTreeNode>* node = m_store.find(vsKey);
    return node ? *node : nullptr;
}

std::shared_ptr<clsTreeNode> clsTree::follow(const QString& vsKey, std::weak_ptr<clsTreeNode>& voHint, bool vbTrim) const
{
    if (vsKey.isEmpty())
        return nullptr;
    // Held under exactly this key, the hinted node is the one the lookup would find.
    if (std::shared_ptr<clsTreeNode> hinted = voHint.lock(); hinted && holdsUnder(*hinted, vsKey))
        return hinted;
    std::shared_ptr<clsTreeNode> found = vbTrim ? item(vsKey) : nodeAt(vsKey);
    voHint = found;
    return found;
}

bool clsTree::addToStore(const QString& vsKey, const std::shared_ptr<clsTreeNode>& voNode)
{
    if (!m_store.add(vsKey, voNode))
        return false;
    voNode->mpStore = hasOuterSpace(vsKey) ? nullptr : this;
    voNode->msStoreKey = vsKey;
    return true;
}

bool clsTree::removeFromStore(clsTreeNode& voNode, const QString& vsKey)
{
    if (!m_store.remove(vsKey))
        return false;
    voNode.mpStore = nullptr;
    return true;
}

std::shared_ptr<IObject> clsTree::newTreeIterator(qint32 vType)
{
    std::shared_ptr<TreeIteratorBase> iterator;
    switch (vType) {
    case 0: iterator = std::make_shared<clsTreeForwardIterator>(); break;
    case 1: iterator = std::make_shared<clsTreeRandomIterator>(); break;
    case 2: iterator = std::make_shared<clsTreeStuckIterator>(); break;
    default: return nullptr;
    }
    if (!iterator->init(weak_from_this().lock()))
        return nullptr;
    return iterator;
}

bool clsTree::changeNodeParentTo(const QString& vsNodeKey, const QString& vsNewParentKey)
{
    const std::shared_ptr<clsTreeNode> newParent = nodeAt(vsNewParentKey);
    const std::shared_ptr<clsTreeNode> node = nodeAt(vsNodeKey);
    if (!newParent || !node)
        return false;
    // A node cannot go below itself: climb from the new parent looking for it. The bound
    // guards against a parent loop written through the setters.
    qint32 steps = 0;
    for (auto above = newParent; above; above = nodeAt(above->getParentKey())) {
        if (above == node || ++steps > getCount())
            return false;
    }
    // The link to the new parent's last child must hold before anything is unlinked, so the
    // move either happens whole or not at all.
    if (!newParent->getLastChildKey().isEmpty() && !nodeAt(newParent->getLastChildKey()))
        return false;

    const std::shared_ptr<clsTreeNode> oldParent = nodeAt(node->getParentKey());
    const std::shared_ptr<clsTreeNode> previous = nodeAt(node->getPreviousSiblingKey());
    const std::shared_ptr<clsTreeNode> next = nodeAt(node->getNextSiblingKey());
    if (previous)
        previous->msNextSiblingKey = next ? next->getKey() : QString();
    else if (oldParent)
        oldParent->msFirstChildKey = next ? next->getKey() : QString();
    if (next)
        next->msPreviousSiblingKey = previous ? previous->getKey() : QString();
    else if (oldParent)
        oldParent->msLastChildKey = previous ? previous->getKey() : QString();
    if (oldParent)
        oldParent->decreaseChildrenCount();
    node->msNextSiblingKey.clear();
    node->msPreviousSiblingKey.clear();
    node->setUseNode(true); // as a freshly placed node
    return newParent->addChild(node, *this);
}

bool clsTree::removeNode(const QString& vsNodeKey, std::shared_ptr<clsTreeNode>* voErasedNode)
{
    const std::shared_ptr<clsTreeNode> node = nodeAt(vsNodeKey);
    if (!node)
        return false;
    try {
        node->removeMySelf(*this);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsTree.removeNode");
        return false;
    }
    if (voErasedNode)
        *voErasedNode = node;
    return true;
}

void clsTree::removeAllNodes()
{
    m_store.forEach([](const QString&, const std::shared_ptr<clsTreeNode>& node) {
        node->addListenerTreeNode(nullptr);
        node->mpStore = nullptr;
    });
    m_store.clear();
}

void clsTree::deletingMySelf(const std::shared_ptr<clsEventTree>& voEvent)
{
    dispatchNodeDeleted(voEvent);
}

void clsTree::dispatchNodeDeleted(const std::shared_ptr<clsEventTree>& voEvent)
{
    if (!mbDispatchEvents)
        return;
    // Each listener is told of every node: one that fails neither stops the removal nor
    // keeps the other from hearing of it.
    for (IListenerTree* listener : {moTreeListener, moTreeListener2}) {
        if (!listener)
            continue;
        try {
            listener->nodeDeleted(voEvent);
        } catch (...) {
            reportListenerFailure(RaisedError::current(kDispatchSource));
        }
    }
}

void clsTree::reportListenerFailure(const RaisedError& voFailure)
{
    frmLog::instance().addEntry(QStringLiteral("%1: a listener failed: error %2, %3, %4")
                                    .arg(kDispatchSource)
                                    .arg(voFailure.number)
                                    .arg(voFailure.source, voFailure.description));
}
